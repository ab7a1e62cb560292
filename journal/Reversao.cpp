#include "journal/Reversao.h"

#include <optional>
#include <vector>

#include "controllers/ColunasImposto.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "journal/BancoDaExecucao.h"
#include "journal/ConferenciaProdutos.h"
#include "journal/Diario.h"
#include "journal/RegistroExecucao.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/Ui.h"

namespace {

QString Mostra(const TFieldValue& v)
{
    return v.Kind == TFieldValue::TKind::Null ? QStringLiteral("NULL") : QLatin1Char('"') + v.DisplayText() + QLatin1Char('"');
}

// A PRODUTO row the run's update changed, which the undo must check and write back; a row
// that appeared or vanished during the run's writes was not changed by the run's update.
bool LinhaAlteradaPelaCorrecao(const TLinhaCorrigida& linha)
{
    return linha.TemAntes && linha.TemDepois && linha.Antes != linha.Depois;
}

// The undo of one run: its statements, prepared once, and where it has got to.
class TReversao {
public:
    TReversao(TIBDatabase& db, const TValoresCorrecao& valores)
        : FVerifica(&db), FLinha(&db), FRemove(&db), FRestaura(&db), FValores(valores)
    {
        // One question per product: the detail row by its key (its code, who wrote it, and
        // for each column the run inserted whether it still holds the run's value, compared
        // by the database) and, beside it, the first PRODUTO row the run changed, by its key.
        QStringList colunas{QStringLiteral("D.RDB$DB_KEY"), QStringLiteral("D.CODPROD"),
                            db.ServerVersion().AtLeast(3, 0) ? QStringLiteral("D.RDB$RECORD_VERSION")
                                                             : QStringLiteral("CAST(0 AS INTEGER)")};
        for (const TValorColuna& v : FValores.Detalhe)
            colunas << QStringLiteral("CASE WHEN D.%1 IS NOT DISTINCT FROM ? THEN 0 ELSE 1 END").arg(QLatin1String(v.Coluna));
        const QStringList linha{QStringLiteral("P.RDB$DB_KEY"), QStringLiteral("P.CODPROD"),
                                FListaColunasImposto(QStringLiteral("P."))};
        FVerifica.SetParamCheck(false);
        FVerifica.SQL().SetText(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(", ")
                                + linha.join(QStringLiteral(", "))
                                + QStringLiteral(" FROM RDB$DATABASE LEFT JOIN PRODUTODETALHE D ON D.RDB$DB_KEY = ?"
                                                 " LEFT JOIN PRODUTO P ON P.RDB$DB_KEY = ?"));
        // The run's values are the same for every product: bound once.
        int posicao = 1;
        for (const TValorColuna& v : FValores.Detalhe)
            LigaValor(FVerifica.ParamByName(QString::number(posicao++)), v, true);
        FChaveDetalhe = &FVerifica.ParamByName(QString::number(posicao++));
        FChavePrimeiraLinha = &FVerifica.ParamByName(QString::number(posicao));
        FColunaLinha = int(colunas.size());

        // A product's other PRODUTO rows (a code with several), one question each.
        FLinha.SQL().SetText(QStringLiteral("SELECT ") + linha.join(QStringLiteral(", "))
                             + QStringLiteral(" FROM PRODUTO P WHERE P.RDB$DB_KEY = :K"));
        FChaveLinha = &FLinha.ParamByName(QStringLiteral("K"));
        FRemove.SQL().SetText(QStringLiteral("DELETE FROM PRODUTODETALHE WHERE RDB$DB_KEY = :K"));
        FChaveRemove = &FRemove.ParamByName(QStringLiteral("K"));
        FRestaura.SQL().SetText(FAtualizaColunasImposto(QStringLiteral("RDB$DB_KEY = :K")));
        for (const TColunaImposto& c : ColunasImposto())
            FValoresRestaura.push_back(&FRestaura.ParamByName(QLatin1String(c.Parametro)));
        FChaveRestaura = &FRestaura.ParamByName(QStringLiteral("K"));
    }

    // What changed in the product since the run; the detail row's record version.
    QStringList Verifica(const TProdutoCorrigido& produto, int64_t& versao)
    {
        QStringList alteracoes;
        std::vector<const TLinhaCorrigida*> linhas;
        for (const TLinhaCorrigida& linha : produto.Linhas)
            if (LinhaAlteradaPelaCorrecao(linha))
                linhas.push_back(&linha);

        FChaveDetalhe->SetAsBytes(produto.ChaveDetalhe);
        if (linhas.empty())
            FChavePrimeiraLinha->Clear();
        else
            FChavePrimeiraLinha->SetAsBytes(linhas.front()->Chave);
        FVerifica.Open();
        if (FVerifica.Fields(0).IsNull()) {
            alteracoes << QStringLiteral("a linha de PRODUTODETALHE que a correção inseriu foi excluída");
        } else if (!FMesmoCodigo(FVerifica.Fields(1).AsString(), produto.CodProd)) {
            alteracoes << QStringLiteral("a linha de PRODUTODETALHE que a correção inseriu agora é do produto \"%1\"")
                              .arg(FVerifica.Fields(1).AsString());
        } else {
            versao = FVerifica.Fields(2).AsInteger();
            for (std::size_t i = 0; i < FValores.Detalhe.size(); ++i)
                if (FVerifica.Fields(3 + int(i)).AsInteger() != 0)
                    alteracoes << QStringLiteral("PRODUTODETALHE.%1 mudou depois da correção")
                                      .arg(QLatin1String(FValores.Detalhe[i].Coluna));
        }
        if (!linhas.empty())
            ComparaLinha(FVerifica, FColunaLinha, *linhas.front(), produto, alteracoes);
        FVerifica.Close();

        for (std::size_t l = 1; l < linhas.size(); ++l) {
            FChaveLinha->SetAsBytes(linhas[l]->Chave);
            FLinha.Open();
            ComparaLinha(FLinha, 0, *linhas[l], produto, alteracoes);
            FLinha.Close();
        }
        return alteracoes;
    }

    // Deletes the detail row and writes the PRODUTO rows back; the rows written back.
    int Reverte(const TProdutoCorrigido& produto)
    {
        FChaveRemove->SetAsBytes(produto.ChaveDetalhe);
        FRemove.ExecSQL();
        int restauradas = 0;
        for (const TLinhaCorrigida& linha : produto.Linhas) {
            if (!LinhaAlteradaPelaCorrecao(linha))
                continue;
            for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
                FValoresRestaura[i]->SetAsValue(linha.Antes[i]);
            FChaveRestaura->SetAsBytes(linha.Chave);
            FRestaura.ExecSQL();
            ++restauradas;
        }
        return restauradas;
    }

private:
    // The PRODUTO row read at column `primeira` of the query's row (its key, its code and
    // the seven columns) against what the run left in it.
    static void ComparaLinha(const TIBQuery& q, int primeira, const TLinhaCorrigida& linha,
                             const TProdutoCorrigido& produto, QStringList& alteracoes)
    {
        const QString chave = QString::fromLatin1(linha.Chave.toHex());
        if (q.Eof() || q.Fields(primeira).IsNull()) {
            alteracoes << QStringLiteral("a linha de PRODUTO %1 foi excluída").arg(chave);
        } else if (!FMesmoCodigo(q.Fields(primeira + 1).AsString(), produto.CodProd)) {
            alteracoes << QStringLiteral("a linha de PRODUTO %1 agora é do produto \"%2\"")
                              .arg(chave, q.Fields(primeira + 1).AsString());
        } else {
            for (std::size_t i = 0; i < ColunasImposto().size(); ++i) {
                const TFieldValue atual = q.Fields(primeira + 2 + int(i)).AsValue();
                if (atual != linha.Depois[i])
                    alteracoes << QStringLiteral("PRODUTO.%1 é %2, a correção gravou %3")
                                      .arg(QLatin1String(ColunasImposto()[i].Coluna), Mostra(atual),
                                           Mostra(linha.Depois[i]));
            }
        }
    }

    TIBQuery FVerifica;
    TIBQuery FLinha;
    TIBQuery FRemove;
    TIBQuery FRestaura;
    const TValoresCorrecao& FValores;
    TParam* FChaveDetalhe = nullptr;
    TParam* FChavePrimeiraLinha = nullptr;
    int FColunaLinha = 0;
    TParam* FChaveLinha = nullptr;
    TParam* FChaveRemove = nullptr;
    std::vector<TParam*> FValoresRestaura;
    TParam* FChaveRestaura = nullptr;
};

// The product as the undo journals it: what it found (the run's after) and what it wrote
// back (the run's before).
TProdutoDiario ComoReversao(const TProdutoCorrigido& produto, int64_t versao, bool ignorado)
{
    TProdutoDiario revertido{produto, versao, ignorado};
    PInverteLinhas(revertido.Produto);
    return revertido;
}

} // namespace

TExecucao FExecucaoReversivel(TDiario& Diario, int64_t Id)
{
    const std::optional<TExecucao> execucao = Diario.FExecucao(Id);
    if (!execucao)
        throw EReversaoRecusada(QStringLiteral("A execução %1 não está no diário de correções.").arg(Id));
    if (execucao->Tipo == TTipoExecucao::Reversao)
        throw EReversaoRecusada(QStringLiteral("A execução %1 é uma reversão e não pode ser revertida.").arg(Id));
    if (execucao->Simulacao)
        throw EReversaoRecusada(
            QStringLiteral("A execução %1 foi uma simulação (--dry-run): nada foi gravado, nada há a reverter.").arg(Id));
    switch (execucao->Estado) {
    case TEstadoExecucao::Confirmada:
        break;
    case TEstadoExecucao::Revertida:
        throw EReversaoRecusada(QStringLiteral("A correção %1 já foi revertida (execução %2).")
                                    .arg(Id)
                                    .arg(execucao->RevertidaPor));
    case TEstadoExecucao::Desfeita:
        throw EReversaoRecusada(
            QStringLiteral("A correção %1 foi desfeita no banco: nada foi gravado, nada há a reverter.").arg(Id));
    default:
        throw EReversaoRecusada(QStringLiteral("A correção %1 está %2: ainda não se sabe se foi gravada. "
                                               "Veja o histórico (history) quando o banco estiver acessível.")
                                    .arg(Id)
                                    .arg(TextoEstado(execucao->Estado)));
    }
    for (const TExecucao& outra : Diario.FExecucoes()) {
        if (outra.Reverte != Id || outra.Simulacao)
            continue;
        if (outra.Estado == TEstadoExecucao::Confirmada)
            throw EReversaoRecusada(
                QStringLiteral("A correção %1 já foi revertida (execução %2).").arg(Id).arg(outra.Id));
        if (outra.Estado == TEstadoExecucao::Andamento || outra.Estado == TEstadoExecucao::Pendente)
            throw EReversaoRecusada(QStringLiteral("A reversão %1 da correção %2 está %3.")
                                        .arg(outra.Id)
                                        .arg(Id)
                                        .arg(TextoEstado(outra.Estado)));
    }
    // What the undo would write back comes from the journal alone: it must be whole.
    const QString problema = FProblemaNosProdutos(Diario, *execucao);
    if (!problema.isEmpty())
        throw EReversaoRecusada(QStringLiteral("A correção %1 não pode ser revertida: %2. Nada foi gravado.")
                                    .arg(Id)
                                    .arg(problema));
    return *execucao;
}

TResultadoReversao FReverteCorrecao(TDiario& Diario, const TExecucao& Execucao, TIBDatabase& Db,
                                    const TOpcoesReversao& Opcoes, IGauge& Barra, ILabel& lblInfo,
                                    IProdutosRevertidos* Revertidos)
{
    TConverteProdutoDetalhe detalhe(Db);
    TConverteProduto produtoRegistro(Db);
    const TValoresCorrecao valores = FValoresCorrecao(Diario.FParametros(Execucao.Id), false, detalhe, produtoRegistro);
    const int total = Diario.FProdutosDaExecucao(Execucao.Id);

    TQuadroExecucao quadro(Db.DefaultTransaction(), Opcoes.Simulacao,
                           {QStringLiteral("Reversão da correção %1 concluída com sucesso!").arg(Execucao.Id),
                            QStringLiteral("Simulação da reversão concluída: nada foi gravado."),
                            QStringLiteral("Ocorreu um erro durante a reversão! Motivo: ")});
    TExecucao reversao;
    reversao.Tipo = TTipoExecucao::Reversao;
    reversao.Simulacao = Opcoes.Simulacao;
    reversao.Inicio = QDateTime::currentDateTimeUtc();
    reversao.Banco = Execucao.Banco;
    reversao.Conexao = Execucao.Conexao;
    reversao.Servidor = Execucao.Servidor;
    reversao.Usuario = Db.Param(QStringLiteral("user_name"));
    reversao.Conjunto = CharsetName(Db.Charset());
    reversao.AtualizaProdutos = Execucao.AtualizaProdutos;
    reversao.Transacao = Db.DefaultTransaction().Id();
    reversao.Reverte = Execucao.Id;
    TRegistroExecucao registro(Diario, reversao, TStringList());

    TContagemExecucao& contagem = quadro.Contagem();
    TResultadoReversao resultado;
    static_cast<TResultadoQuadro&>(resultado) = quadro.Executa(&registro, [&] {
        TReversao desfaz(Db, valores);
        // Its own connection, so that reading the run's products does not stand in the
        // way of the batches the undo writes.
        TDiario leitura(Diario.Pasta());
        TLeitorProdutos leitor = leitura.FLeitorProdutos(Execucao.Id, true);
        Barra.SetMax(total);
        const QString deTotal = QStringLiteral(" de ") + QString::number(total);
        int numero = 0;
        for (TProdutoDiario lido; leitor.Proximo(lido);) {
            const TProdutoCorrigido& produto = lido.Produto;
            lblInfo.SetCaption(QStringLiteral("Revertendo Produtos - Registro ") + QString::number(++numero) + deTotal);
            int64_t versao = 0;
            const QStringList alteracoes = desfaz.Verifica(produto, versao);
            const bool escreve = alteracoes.isEmpty() && (contagem.Ignorados == 0 || Opcoes.IgnoraAlterados);
            if (!alteracoes.isEmpty())
                ++contagem.Ignorados;
            if (escreve) {
                contagem.Produtos += desfaz.Reverte(produto);
                ++contagem.Detalhes;
            }
            registro.Grava(ComoReversao(produto, versao, !alteracoes.isEmpty()));
            if (Revertidos)
                Revertidos->ProdutoRevertido(produto, alteracoes);
            Barra.SetPosition(numero);
        }
        lblInfo.SetCaption(QString());
        if (contagem.Ignorados == 0 || Opcoes.IgnoraAlterados)
            return QString();
        return contagem.Ignorados == 1
                   ? QStringLiteral("Reversão recusada: 1 produto mudou depois da correção %1 e nada foi gravado. "
                                    "Com --skip-changed, ele fica como está e os demais são revertidos.")
                         .arg(Execucao.Id)
                   : QStringLiteral("Reversão recusada: %1 produtos mudaram depois da correção %2 e nada foi "
                                    "gravado. Com --skip-changed, eles ficam como estão e os demais são revertidos.")
                         .arg(contagem.Ignorados)
                         .arg(Execucao.Id);
    });
    resultado.Id = registro.Id();
    // The run reads "revertida" in the same journal transaction as the undo's end.
    resultado.FimRegistrado = registro.FimRegistrado();
    return resultado;
}
