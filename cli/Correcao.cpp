/*
 * Runs one correction inside a single transaction and measures it from outside, by comparing the
 * database before and after the walk. The rows without a detail are read first, then the
 * controller does its work, then the counts and the optional report are taken, and only then does
 * the transaction commit or roll back. Since the measuring shares the transaction, a dry run sees
 * the same changes as a real one. An error on the way rolls back and comes back as a message in
 * the result.
 */
#include "cli/Correcao.h"

#include <algorithm>

#include "controllers/ClassesConversaoController.h"
#include "conversion/classConversao.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/Errors.h"
#include "runtime/Ui.h"

// The order is shared: column i here is field i of the lists ColunasProduto builds, and lands in
// Antes[i] and Depois[i]. A change in number must also reach the loops to 7 and the arrays of
// TLinhaRelatorio.
const std::array<const char*, 7> kColunasProduto = {"CODTRIBUT00",   "SUBSTRIB",    "LUCROSUBSTRIB", "ALIQICMSREG00",
                                                    "BASEICMSREG00", "ALIQICMSPDV", "ALIQISS"};

namespace {

// The walk's own test for a missing detail row, as a condition on PRODUTO P.
const QString kSemDetalhe =
    QStringLiteral(" NOT EXISTS (SELECT 1 FROM PRODUTODETALHE D WHERE D.CODPROD = P.CODPROD) ");

// The columns carry the alias P, so a query that uses this list must name PRODUTO so.
QString ColunasProduto()
{
    QStringList colunas;
    for (const char* coluna : kColunasProduto)
        colunas << QStringLiteral("P.") + QLatin1String(coluna);
    return colunas.join(QStringLiteral(", "));
}

// For queries that give exactly one row, such as COUNT(*): the first field is read without testing
// for the end.
int Conta(TIBDatabase& banco, const QString& sql)
{
    TIBQuery q(&banco);
    q.SQL().SetText(sql);
    q.Open();
    return int(q.Fields(0).AsInteger());
}

// The products without their detail row, each row of a code repeated in PRODUTO in the
// order of its place in the table, so that before and after pair up row by row.
std::vector<TLinhaRelatorio> LeAntes(TIBDatabase& banco)
{
    std::vector<TLinhaRelatorio> linhas;
    TIBQuery q(&banco);
    q.SQL().SetText(QStringLiteral("SELECT P.CODPROD, ") + ColunasProduto() + QStringLiteral(" FROM PRODUTO P WHERE")
                    + kSemDetalhe + QStringLiteral("ORDER BY P.CODPROD, P.RDB$DB_KEY"));
    for (q.Open(); !q.Eof(); q.Next()) {
        TLinhaRelatorio linha;
        linha.CodProd = q.Fields(0).AsString();
        // Field 0 is the code, so column i is field i + 1.
        for (int i = 0; i < 7; ++i)
            linha.Antes[i] = q.Fields(i + 1).AsString();
        linhas.push_back(linha);
    }
    return linhas;
}

// Fills in the values after the walk and drops the rows that did not change. It expects linhas in
// the order LeAntes gives, with equal codes next to each other.
void LeDepois(TIBDatabase& banco, std::vector<TLinhaRelatorio>& linhas)
{
    TIBQuery q(&banco);
    q.SQL().SetText(QStringLiteral("SELECT ") + ColunasProduto()
                    + QStringLiteral(", (SELECT COUNT(*) FROM PRODUTODETALHE D WHERE D.CODPROD = P.CODPROD) "
                                     "FROM PRODUTO P WHERE P.CODPROD = :PCODPROD ORDER BY P.RDB$DB_KEY"));
    // Only the inner loop advances i, so each code is queried once. For the codes A, A, B the
    // first query fills rows 0 and 1 in RDB$DB_KEY order, and the second fills row 2.
    for (std::size_t i = 0; i < linhas.size();) {
        const QString codigo = linhas[i].CodProd;
        q.Close();
        q.ParamByName(QStringLiteral("PCODPROD")).SetAsString(codigo);
        q.Open();
        for (; i < linhas.size() && linhas[i].CodProd == codigo; ++i) {
            // With fewer rows now than before, the rest of this code's entries are still stepped
            // over, or the outer loop would query the same code forever.
            if (q.Eof())
                continue;
            for (int c = 0; c < 7; ++c)
                linhas[i].Depois[c] = q.Fields(c).AsString();
            // Field 7 is the detail count, after the seven columns. The rows had no detail before
            // the walk, so a count above zero means one was inserted since.
            linhas[i].DetalheInserido = q.Fields(7).AsInteger() > 0;
            q.Next();
        }
    }
    const auto inalterada = [](const TLinhaRelatorio& l) { return !l.DetalheInserido && l.Antes == l.Depois; };
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(), inalterada), linhas.end());
}

}  // namespace

TResultadoCorrecao FExecutaCorrecao(const TStringList& MParams, bool pAtualizaProdutos, bool pSimulacao,
                                    bool pRelatorio, TIBDatabase& Banco, IGauge& Barra, ILabel& lblInfo)
{
    TResultadoCorrecao resultado;
    TConversao FConversao(Banco);
    TIBTransaction& transacao = Banco.DefaultTransaction();
    Barra.SetPosition(0);
    // Outside the try block: if the start fails there is nothing to roll back, and the error goes
    // to the caller.
    FConversao.PIniciaTransacao(transacao);
    try {
        const int detalhesAntes = Conta(Banco, QStringLiteral("SELECT COUNT(*) FROM PRODUTODETALHE"));
        // Must come before the walk: these rows are chosen by their missing detail, and would no
        // longer be found once it is inserted.
        std::vector<TLinhaRelatorio> linhas = LeAntes(Banco);

        TClassesConversaoController controller;
        controller.PConverteProdutos(MParams, Banco, pAtualizaProdutos, Barra, lblInfo);

        // A difference of totals: 120 rows before and 150 after give 30.
        resultado.DetalhesInseridos = Conta(Banco, QStringLiteral("SELECT COUNT(*) FROM PRODUTODETALHE")) - detalhesAntes;
        // The update names a code, so it writes every row that carries it.
        resultado.ProdutosAtualizados = pAtualizaProdutos ? int(linhas.size()) : 0;
        // Comes after the count above, because LeDepois removes unchanged rows and the move then
        // empties linhas.
        if (pRelatorio) {
            LeDepois(Banco, linhas);
            resultado.Relatorio = std::move(linhas);
        }

        if (pSimulacao) {
            FConversao.PCancelaTransacao(transacao);
            resultado.Mensagem = QStringLiteral("Simulação concluída: nada foi gravado.");
        } else {
            FConversao.PConfirmaTransacao(transacao);
            resultado.Mensagem = QStringLiteral("Correção concluída com sucesso!");
        }
        // Reached only once the commit or rollback has succeeded, so a failed commit is not
        // reported as completed.
        resultado.Concluida = true;
        Barra.SetPosition(0);
    } catch (const std::exception& e) {
        const QString motivo = ErrorText(e);
        try {
            FConversao.PCancelaTransacao(transacao);
        } catch (const std::exception&) {
            // The rollback fails only when the connection is gone, and then the server
            // discards the transaction itself: the run's cause is what the user must see.
        }
        // The counts and the report may already be filled when the commit fails. They are cleared,
        // as nothing of them was kept.
        resultado = TResultadoCorrecao();
        resultado.Mensagem = QStringLiteral("Ocorreu um erro durante a correção dos dados! Motivo: ") + motivo;
        Barra.SetPosition(0);
        Barra.SetMax(0);
    }
    return resultado;
}

int FContaProdutos(TIBDatabase& Banco)
{
    return Conta(Banco, QStringLiteral("SELECT COUNT(*) FROM PRODUTO"));
}

// Uses the same condition as LeAntes, so on unchanged data both find the same number of rows.
int FContaProdutosSemDetalhe(TIBDatabase& Banco)
{
    return Conta(Banco, QStringLiteral("SELECT COUNT(*) FROM PRODUTO P WHERE") + kSemDetalhe);
}
