#include "journal/ResolucaoPendentes.h"

#include <optional>

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/OpenTransactions.h"
#include "journal/BancoDaExecucao.h"
#include "journal/Diario.h"
#include "journal/LinhasDiario.h"
#include "runtime/Errors.h"

namespace {

// Whether one of the run's detail rows stands at its key, with its code, as written by
// the given transaction (a correction: its own; an undo: the version it removed). Empty
// when the journal holds none of the run's products to ask by.
std::optional<bool> DetalheNoBanco(TDiario& diario, TIBDatabase& db, const TExecucao& execucao)
{
    const bool reversao = execucao.Tipo == TTipoExecucao::Reversao;
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT D.CODPROD, D.RDB$RECORD_VERSION FROM PRODUTODETALHE D "
                                   "WHERE D.RDB$DB_KEY = :K"));
    TLeitorProdutos leitor = diario.LeitorProdutos(execucao.Id, false);
    std::optional<bool> encontrado;
    for (TProdutoDiario produto; leitor.Proximo(produto);) {
        if (produto.Ignorado || produto.Produto.ChaveDetalhe.isEmpty())
            continue;
        encontrado = false;
        q.Close();
        q.ParamByName(QStringLiteral("K")).SetAsBytes(produto.Produto.ChaveDetalhe);
        q.Open();
        const int64_t versao = reversao ? produto.VersaoDetalhe : execucao.Transacao;
        if (!q.Eof() && MesmoCodigo(q.Fields(0).AsString(), produto.Produto.CodProd)
            && q.Fields(1).AsInteger() == versao)
            return true;
    }
    return encontrado;
}

// Whether any detail row was written by the transaction: a correction whose products the
// journal lost is still known by its rows.
bool DetalheDaTransacao(TIBDatabase& db, int64_t transacao)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT FIRST 1 1 FROM PRODUTODETALHE D WHERE D.RDB$RECORD_VERSION = :T"));
    q.ParamByName(QStringLiteral("T")).SetAsInteger(transacao);
    q.Open();
    return !q.Eof();
}

// Another journalled run of the same database under the same transaction number: the
// database went back to an earlier copy, and the rows that number wrote may be either's.
std::optional<TExecucao> MesmaTransacao(TDiario& diario, const TExecucao& execucao)
{
    for (const TExecucao& outra : diario.Execucoes(execucao.Conexao))
        if (outra.Id != execucao.Id && outra.Transacao == execucao.Transacao && outra.Conexao == execucao.Conexao)
            return outra;
    return std::nullopt;
}

// Whether the run committed, as its database shows it; empty when it cannot tell.
std::optional<bool> Confirmada(TDiario& diario, TIBDatabase& db, const TExecucao& execucao)
{
    const std::optional<bool> encontrado = DetalheNoBanco(diario, db, execucao);
    if (execucao.Tipo == TTipoExecucao::Correcao)
        return encontrado.value_or(false) || DetalheDaTransacao(db, execucao.Transacao);
    if (encontrado)
        return !*encontrado;
    // An undo that journalled nothing did not commit while the run it takes back still
    // stands in the database.
    const std::optional<TExecucao> corrigida = diario.Execucao(execucao.Reverte);
    if (corrigida && DetalheNoBanco(diario, db, *corrigida).value_or(false))
        return false;
    return std::nullopt;
}

void Registra(TDiario& diario, TExecucao execucao, bool confirmada)
{
    // Settled by the reader: the program ended without saying how it went.
    execucao.Estado = confirmada ? TEstadoExecucao::Confirmada : TEstadoExecucao::Desfeita;
    execucao.Mensagem = confirmada ? QStringLiteral("O programa terminou sem registrar o fim; o banco mostra que a "
                                                    "transação foi confirmada.")
                                   : QStringLiteral("O programa terminou antes de confirmar a transação: nada foi "
                                                    "gravado.");
    if (!confirmada) {
        execucao.Detalhes = 0;
        execucao.Produtos = 0;
        execucao.Ignorados = 0;
    }
    diario.Termina(execucao);
}

// Settles one run, or says why it cannot be settled now.
QString Resolve(TDiario& diario, const TExecucao& execucao, const TAcessoBancos& acesso)
{
    TIBDatabase db;
    try {
        AbreBancoDaExecucao(db, execucao, acesso);
    } catch (const std::exception& e) {
        return QStringLiteral("o banco %1 não pôde ser aberto: %2").arg(execucao.Banco, ErrorText(e));
    }
    if (!db.ServerVersion().AtLeast(3, 0))
        return QStringLiteral("o servidor do banco %1 é anterior ao Firebird 3.0 e não diz qual transação gravou "
                              "cada linha")
            .arg(execucao.Banco);
    if (IsTransactionOpen(db, execucao.Transacao))
        return QStringLiteral("a transação ainda está aberta no servidor (a execução está em andamento)");
    if (const std::optional<TExecucao> outra = MesmaTransacao(diario, execucao))
        return QStringLiteral("a execução %1 teve no mesmo banco o mesmo número de transação (%2): o arquivo do banco "
                              "voltou a uma cópia anterior, e não há como saber de qual das duas são as linhas "
                              "gravadas")
            .arg(outra->Id)
            .arg(execucao.Transacao);
    // A run read "andamento" may have committed all the same when the journal lost its
    // last writes: the database decides.
    const std::optional<bool> confirmada = Confirmada(diario, db, execucao);
    if (!confirmada)
        return QStringLiteral("a reversão não deixou no diário nenhum produto pelo qual o banco possa ser consultado");
    Registra(diario, execucao, *confirmada);
    return QString();
}

}  // namespace

std::vector<TPendenteAberta> ResolvePendentes(TDiario& Diario, const TAcessoBancos& Acesso, const QString& Banco)
{
    std::vector<TPendenteAberta> abertas;
    for (const TExecucao& execucao : Diario.Execucoes(Banco)) {
        if (execucao.Estado != TEstadoExecucao::Andamento && execucao.Estado != TEstadoExecucao::Pendente)
            continue;
        QString motivo;
        try {
            motivo = Resolve(Diario, execucao, Acesso);
        } catch (const std::exception& e) {
            // A journal that cannot be written (full, read-only) leaves the run as it reads.
            motivo = ErrorText(e);
        }
        if (!motivo.isEmpty())
            abertas.push_back({execucao.Id, motivo});
    }
    return abertas;
}
