/*
 * Undoes a journalled correction in two steps. FExecucaoReversivel decides from the journal alone
 * whether a run may be taken back; FReverteCorrecao does not repeat those checks, so it relies on
 * being given such a run. Products stream from a journal reader into a queue that TReversaoEmLote
 * works off in batches, and what a batch does not take goes through TReversaoPorProduto. Both
 * paths end in the same closing step, which journals the product and tells the listener. The
 * frame's counters steer the walk too: one changed product can turn the rest into a check without
 * writes.
 */
#include "journal/Reversao.h"

#include <deque>
#include <optional>
#include <vector>

#include "controllers/ValoresCorrecao.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "db/ParadaBanco.h"
#include "journal/BancoDaExecucao.h"
#include "journal/ConferenciaProdutos.h"
#include "journal/Diario.h"
#include "journal/RegistroExecucao.h"
#include "journal/ReversaoEmLote.h"
#include "journal/ReversaoPorProduto.h"
#include "journal/TextosHistorico.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/Cancelamento.h"
#include "runtime/Ui.h"

namespace {

// The product as the undo journals it: what it found (the run's after) and what it wrote
// back (the run's before).
TProdutoDiario ComoReversao(const TProdutoCorrigido& produto, int64_t versao, bool ignorado)
{
    // The inversion works on this copy, because the caller still hands the original, in the run's
    // own direction, to IProdutosRevertidos.
    TProdutoDiario revertido{produto, versao, ignorado};
    PInverteLinhas(revertido.Produto);
    return revertido;
}

} // namespace

// Tests the run's own record first, then the other runs that point at it, and last its journalled
// products. The first obstacle raises, so a returned run has passed all three.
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
            QStringLiteral("A correção %1 falhou: nada foi gravado, nada há a reverter.").arg(Id));
    // Takes the states in which the outcome is still open, such as Andamento and Pendente;
    // ResolvePendentes can later settle them.
    default:
        throw EReversaoRecusada(QStringLiteral("A correção %1 está %2: ainda não se sabe se foi gravada. "
                                               "Veja o histórico (history) quando o banco estiver acessível.")
                                    .arg(Id)
                                    .arg(FPalavraEstado(execucao->Estado)));
    }
    // The run's own state is not enough: it can still read Confirmada while an undo of it is under
    // way. Simulated and rolled back undos do not stand in the way. If undo 9 of correction 7 is
    // Desfeita, 7 can be undone again; if 9 is Pendente, it is refused.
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
                                        .arg(FPalavraEstado(outra.Estado)));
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
    // Built from the parameters journalled with the run, so the detail rows are checked against
    // what that run inserted, whatever the settings are today.
    const TValoresCorrecao valores = FValoresCorrecao(Diario.FParametros(Execucao.Id), false, detalhe, produtoRegistro);
    const int total = Diario.FProdutosDaExecucao(Execucao.Id);

    TQuadroExecucao quadro(Db.DefaultTransaction(), Opcoes.Simulacao,
                           {QStringLiteral("Reversão da correção %1 concluída com sucesso!").arg(Execucao.Id),
                            QStringLiteral("Simulação da reversão concluída: nada foi gravado."),
                            QStringLiteral("Ocorreu um erro durante a reversão! Motivo: "),
                            QStringLiteral("Reversão cancelada: nada foi gravado.")},
                           Opcoes.Cancelamento);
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
    // If the program dies, ResolvePendentes asks the server whether this transaction is still
    // open, so it must be the one the undo writes in.
    reversao.Transacao = Db.DefaultTransaction().Id();
    reversao.Reverte = Execucao.Id;
    reversao.Copia = Opcoes.Copia;
    TRegistroExecucao registro(Diario, reversao, TStringList());

    TContagemExecucao& contagem = quadro.Contagem();
    TResultadoReversao resultado;
    // Only the base part of the result is assigned here; Id and FimRegistrado are filled in after
    // the frame ends. The body answers with an empty text when it has no objection, otherwise with
    // the reason for refusing.
    static_cast<TResultadoQuadro&>(resultado) = quadro.Executa(&registro, [&] {
        // Only the body's calls are stopped: the commit or the rollback that follows runs whole.
        const TParadaBanco parada(Db, Opcoes.Cancelamento);
        // Needed even when batches run, since it handles the products they leave behind.
        TReversaoPorProduto sozinho(Db, valores);
        std::optional<TReversaoEmLote> lote;
        if (!Opcoes.PorProduto && TReversaoEmLote::Suportado(Db))
            lote.emplace(Db, valores);
        // Its own connection, so that reading the run's products does not stand in the
        // way of the batches the undo writes.
        TDiario leitura(Diario.Pasta());
        // Nothing below reorders the products, so the order promised to the listener, last one
        // first, has to come from this reader.
        TLeitorProdutos leitor = leitura.FLeitorProdutos(Execucao.Id, true);
        Barra.SetMax(total);
        const QString deTotal = QStringLiteral(" de ") + QString::number(total);
        int numero = 0;
        // Once one product is found changed, the undo only looks, to name every such product.
        const auto escreve = [&] { return contagem.Ignorados == 0 || Opcoes.IgnoraAlterados; };
        // Must run exactly once per product and before conclui, which uses the number set here as
        // the gauge's position.
        const auto mostra = [&] {
            VerificaCancelamento(Opcoes.Cancelamento);
            lblInfo.SetCaption(QStringLiteral("Revertendo Produtos - Registro ") + QString::number(++numero) + deTotal);
        };
        // An empty change list also comes from products that were only checked after an earlier
        // one was found changed. A non-empty one journals the product as Ignorado, and
        // DetalheNoBanco then passes over it.
        const auto conclui = [&](const TProdutoCorrigido& produto, int64_t versao, const QStringList& alteracoes) {
            registro.Grava(ComoReversao(produto, versao, !alteracoes.isEmpty()));
            if (Revertidos)
                Revertidos->ProdutoRevertido(produto, alteracoes);
            Barra.SetPosition(numero);
        };
        const auto umAUm = [&](const TProdutoCorrigido& produto) {
            mostra();
            int64_t versao = 0;
            // Verifica also hands back the detail row's record version. Once journalled, it lets
            // DetalheNoBanco recognise that very row if the undo's end was never recorded.
            const QStringList alteracoes = sozinho.Verifica(produto, versao);
            if (!alteracoes.isEmpty())
                ++contagem.Ignorados;
            else if (escreve()) {
                contagem.Produtos += sozinho.Reverte(produto);
                ++contagem.Detalhes;
            }
            conclui(produto, versao, alteracoes);
        };
        std::deque<TProdutoDiario> fila;
        // Each pass removes at least one product, so the loop ends. With five queued and two
        // versions returned, the first two are closed, the third goes through umAUm, and the
        // fourth and fifth form the next batch. If the third proves changed and IgnoraAlterados is
        // off, that next batch only checks.
        const auto descarrega = [&] {
            while (!fila.empty()) {
                // Read once per batch, so that the counts below follow the same decision the
                // statement was given.
                const bool grava = escreve();
                const std::vector<int64_t> versoes = lote->Reverte(fila, grava);
                for (const int64_t versao : versoes) {
                    const TProdutoCorrigido& produto = fila.front().Produto;
                    mostra();
                    if (grava) {
                        // A batched product has at most one changed PRODUTO row, so this adds 0 or
                        // 1, while Detalhes grows by one for each product.
                        contagem.Produtos += int(FLinhasAlteradas(produto).size());
                        ++contagem.Detalhes;
                    }
                    conclui(produto, versao, QStringList());
                    // Removed only now because produto refers to the front of the queue.
                    fila.pop_front();
                }
                // The batch stopped before this one: it may have changed since the run.
                if (!fila.empty()) {
                    umAUm(fila.front().Produto);
                    fila.pop_front();
                }
            }
        };
        for (TProdutoDiario lido; leitor.Proximo(lido);) {
            if (lote && TReversaoEmLote::Cabe(lido.Produto)) {
                fila.push_back(std::move(lido));
                // Checked after each push, so the queue never grows past one batch.
                if (int(fila.size()) == TReversaoEmLote::Tamanho)
                    descarrega();
            } else {
                // The queued products come earlier in the walk and must be finished before this
                // one to keep the order. Without a batch object nothing is ever queued, so this
                // call does nothing and lote is not touched.
                descarrega();
                umAUm(lido.Produto);
            }
        }
        // The last batch is usually short of Tamanho and would otherwise stay unprocessed. It has
        // to be done before Concluidos and before Ignorados is judged.
        descarrega();
        if (Revertidos)
            Revertidos->Concluidos();
        lblInfo.SetCaption(QString());
        if (contagem.Ignorados == 0 || Opcoes.IgnoraAlterados)
            return QString();
        // As the walk went on after the first changed product, the count covers the whole run and
        // not just the point where writing stopped.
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
