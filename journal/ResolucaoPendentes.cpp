#include "journal/ResolucaoPendentes.h"

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "journal/BancoDaExecucao.h"
#include "journal/Diario.h"
#include "journal/LinhasDiario.h"
#include "journal/Sqlite.h"
#include "runtime/Errors.h"

namespace {

bool TransacaoAtiva(TIBDatabase& db, int64_t transacao)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :T"));
    q.ParamByName(QStringLiteral("T")).SetAsInteger(transacao);
    q.Open();
    return q.Fields(0).AsInteger() > 0;
}

// Whether one of the run's detail rows stands at its key, with its code, as written by
// the given transaction (a correction: its own; an undo: the version it removed).
bool DetalheNoBanco(TDiario& diario, TIBDatabase& db, const TExecucao& execucao)
{
    const bool reversao = execucao.Tipo == TTipoExecucao::Reversao;
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT D.CODPROD, D.RDB$RECORD_VERSION FROM PRODUTODETALHE D "
                                   "WHERE D.RDB$DB_KEY = :K"));
    TLeitorProdutos leitor(diario.Banco(), execucao.Id, false);
    for (TProdutoDiario produto; leitor.Proximo(produto);) {
        if (produto.Ignorado || produto.Produto.ChaveDetalhe.isEmpty())
            continue;
        q.Close();
        q.ParamByName(QStringLiteral("K")).SetAsBytes(produto.Produto.ChaveDetalhe);
        q.Open();
        const int64_t versao = reversao ? produto.VersaoDetalhe : execucao.Transacao;
        if (!q.Eof() && FMesmoCodigo(q.Fields(0).AsString(), produto.Produto.CodProd)
            && q.Fields(1).AsInteger() == versao)
            return true;
    }
    return false;
}

void Registra(TDiario& diario, TExecucao execucao, bool confirmada)
{
    TTransacaoSqlite transacao(diario.Banco());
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
        diario.PApagaProdutos(execucao.Id);
    }
    diario.PTermina(execucao);
    if (confirmada && execucao.Tipo == TTipoExecucao::Reversao && !execucao.Simulacao)
        diario.PMarcaRevertida(execucao.Reverte, execucao.Id);
    transacao.Confirma();
}

// Settles one run, or says why it cannot be settled now.
QString Resolve(TDiario& diario, const TExecucao& execucao, const TAcessoBancos& acesso)
{
    TIBDatabase db;
    try {
        PAbreBancoDaExecucao(db, execucao, acesso);
    } catch (const std::exception& e) {
        return QStringLiteral("o banco %1 não pôde ser aberto: %2").arg(execucao.Banco, ErrorText(e));
    }
    if (!db.ServerVersion().AtLeast(3, 0))
        return QStringLiteral("o servidor do banco %1 é anterior ao Firebird 3.0 e não diz qual transação gravou "
                              "cada linha")
            .arg(execucao.Banco);
    if (TransacaoAtiva(db, execucao.Transacao))
        return QStringLiteral("a transação ainda está aberta no servidor (a execução está em andamento)");
    if (execucao.Estado == TEstadoExecucao::Andamento) {
        Registra(diario, execucao, false);
        return QString();
    }
    const bool encontrado = DetalheNoBanco(diario, db, execucao);
    Registra(diario, execucao, execucao.Tipo == TTipoExecucao::Reversao ? !encontrado : encontrado);
    return QString();
}

} // namespace

std::vector<TPendenteAberta> FResolvePendentes(TDiario& Diario, const TAcessoBancos& Acesso, const QString& Banco)
{
    std::vector<TPendenteAberta> abertas;
    for (const TExecucao& execucao : Diario.FExecucoes(Banco)) {
        if (execucao.Estado != TEstadoExecucao::Andamento && execucao.Estado != TEstadoExecucao::Pendente)
            continue;
        QString motivo;
        try {
            motivo = Resolve(Diario, execucao, Acesso);
        } catch (const EDiario&) {
            throw;
        } catch (const std::exception& e) {
            motivo = ErrorText(e);
        }
        if (!motivo.isEmpty())
            abertas.push_back({execucao.Id, motivo});
    }
    return abertas;
}
