/*
 * Decides from the journal whether a run can be undone, then undoes it inside one database
 * transaction. Executa sets up the values, the transaction's frame and the journal record, and
 * hands Percorre to the frame as the body. Percorre reads the run's products through a second
 * journal connection, queues those that fit a batch and sends the others one by one; both paths
 * end in Conclui, which journals the product. The count of changed products is shared state:
 * unless such products may be ignored, the first one turns the rest of the walk into a check
 * without writes. The private steps rely on pointers that Executa sets, so they work only while it
 * runs.
 */
#include "undo/Reversao.h"

#include <vector>

#include "controllers/ProdutosController.h"
#include "controllers/ValoresCorrecao.h"
#include "controllers/VigiaEscrita.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "db/ParadaBanco.h"
#include "journal/BancoDaExecucao.h"
#include "journal/RegistroExecucao.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/Cancelamento.h"
#include "runtime/Ui.h"
#include "undo/ConferenciaProdutos.h"
#include "undo/ReversaoEmLote.h"
#include "undo/ReversaoPorProduto.h"

namespace {

// The product as the undo journals it: what it found (the run's after) and what it wrote
// back (the run's before).
TProdutoDiario ComoReversao(const TProdutoCorrigido& produto, int64_t versao, bool ignorado)
{
    TProdutoDiario revertido{produto, versao, ignorado};
    // The inversion is done on the copy: Conclui still hands the original, in the run's own
    // direction, to FRevertidos.
    InverteLinhas(revertido.Produto);
    return revertido;
}

TRecusaReversao Recusa(TRecusaReversao::TMotivo motivo, int64_t id, int64_t outra = 0,
                       TEstadoExecucao estado = TEstadoExecucao::Desconhecido, const QString& problema = QString())
{
    return TRecusaReversao{motivo, id, outra, estado, problema};
}

}  // namespace

// The exception's own message uses the default words; a front end with its own builds its text
// from the stored refusal.
EReversaoRecusada::EReversaoRecusada(const TRecusaReversao& Recusa)
    : Exception(TextoDaRecusa(Recusa, TPalavrasFrente())), FRecusa(Recusa)
{
}

TExecucao ExecucaoReversivel(TDiario& Diario, int64_t Id)
{
    using TMotivo = TRecusaReversao::TMotivo;
    const std::optional<TExecucao> execucao = Diario.Execucao(Id);
    if (!execucao)
        throw EReversaoRecusada(Recusa(TMotivo::ForaDoDiario, Id));
    if (execucao->Tipo == TTipoExecucao::Reversao)
        throw EReversaoRecusada(Recusa(TMotivo::EReversao, Id));
    if (execucao->Simulacao)
        throw EReversaoRecusada(Recusa(TMotivo::Simulacao, Id));
    switch (execucao->Estado) {
    case TEstadoExecucao::Confirmada:
        break;
    case TEstadoExecucao::Revertida:
        throw EReversaoRecusada(Recusa(TMotivo::JaRevertida, Id, execucao->RevertidaPor));
    case TEstadoExecucao::Desfeita:
        throw EReversaoRecusada(Recusa(TMotivo::Falhou, Id));
    // An open state such as Andamento or Pendente ends here, and the state travels along for the
    // message.
    default:
        throw EReversaoRecusada(Recusa(TMotivo::Incerta, Id, 0, execucao->Estado));
    }
    // The run's own record can still read Confirmada while an undo of it exists, so the other runs
    // are searched too. With run 7 Confirmada and its undo 9 Pendente, the refusal is
    // ReversaoAberta with Outra 9. A dry-run undo or one that was rolled back (Desfeita) does not
    // block a new attempt.
    for (const TExecucao& outra : Diario.Execucoes()) {
        if (outra.Reverte != Id || outra.Simulacao)
            continue;
        if (outra.Estado == TEstadoExecucao::Confirmada)
            throw EReversaoRecusada(Recusa(TMotivo::JaRevertida, Id, outra.Id));
        if (outra.Estado == TEstadoExecucao::Andamento || outra.Estado == TEstadoExecucao::Pendente)
            throw EReversaoRecusada(Recusa(TMotivo::ReversaoAberta, Id, outra.Id, outra.Estado));
    }
    // What the undo would write back comes from the journal alone: it must be whole.
    const QString problema = ProblemaNosProdutos(Diario, *execucao);
    if (!problema.isEmpty())
        throw EReversaoRecusada(Recusa(TMotivo::ProdutosIncompletos, Id, 0, TEstadoExecucao::Desconhecido, problema));
    return *execucao;
}

TReversao::TReversao(TDiario& Diario, const TExecucao& Execucao, TIBDatabase& Db, const TOpcoesReversao& Opcoes,
                     IGauge& Barra, ILabel& lblInfo, IProdutosRevertidos* Revertidos)
    : FDiario(Diario), FExecucao(Execucao), FDb(Db), FOpcoes(Opcoes), FBarra(Barra), FLblInfo(lblInfo),
      FRevertidos(Revertidos), FTotal(Diario.ProdutosDaExecucao(Execucao.Id))
{
}

// Defined here because the header only forward-declares the types its unique_ptr members must
// delete.
TReversao::~TReversao() = default;

TExecucao TReversao::Registro() const
{
    TExecucao reversao;
    reversao.Tipo = TTipoExecucao::Reversao;
    reversao.Simulacao = FOpcoes.Simulacao;
    reversao.Inicio = QDateTime::currentDateTimeUtc();
    reversao.Banco = FExecucao.Banco;
    reversao.Conexao = FExecucao.Conexao;
    reversao.Servidor = FExecucao.Servidor;
    reversao.Usuario = FDb.Param(QStringLiteral("user_name"));
    reversao.Conjunto = CharsetName(FDb.Charset());
    reversao.AtualizaProdutos = FExecucao.AtualizaProdutos;
    reversao.Transacao = FDb.DefaultTransaction().Id();
    // This link is what ExecucaoReversivel looks for when the same run is asked for again.
    reversao.Reverte = FExecucao.Id;
    reversao.Copia = FOpcoes.Copia;
    return reversao;
}

TResultadoReversao TReversao::Executa()
{
    TConverteProdutoDetalhe detalhe(FDb);
    TConverteProduto produto(FDb);
    // Must be set before the body runs: Percorre dereferences it to build both kinds of statement.
    FValores =
        std::make_unique<TValoresCorrecao>(ValoresCorrecao(FDiario.Parametros(FExecucao.Id), false, detalhe, produto));

    TQuadroExecucao quadro(FDb.DefaultTransaction(), FOpcoes.Simulacao,
                           {QStringLiteral("Reversão da correção %1 concluída com sucesso!").arg(FExecucao.Id),
                            QStringLiteral("Simulação da reversão concluída: nada foi gravado."),
                            QStringLiteral("Ocorreu um erro durante a reversão! Motivo: "),
                            QStringLiteral("Reversão cancelada: nada foi gravado.")},
                           FOpcoes.Cancelamento);
    TRegistroExecucao registro(FDiario, Registro(), TStringList());
    FRegistro = &registro;
    FContagem = &quadro.Contagem();
    TResultadoReversao resultado;
    // Only the base part is assigned; the undo's own fields are filled in below.
    static_cast<TResultadoQuadro&>(resultado) = quadro.Executa(&registro, [this] { return Percorre(); });
    FRegistro = nullptr;
    FContagem = nullptr;
    resultado.Id = registro.Id();
    // The run reads "revertida" in the same journal transaction as the undo's end.
    resultado.FimRegistrado = registro.FimRegistrado();
    // FRecusada is set only at the end of the walk, so an undo that failed or was stopped earlier
    // is not reported as refused, even if changed products had been counted.
    resultado.RecusadaPorAlterados = FRecusada && !resultado.Concluida;
    return resultado;
}

QString TReversao::Percorre()
{
    // Only the body's calls are stopped: the commit or the rollback that follows runs whole.
    const TParadaBanco parada(FDb, FOpcoes.Cancelamento);
    // The statements and the watch end with the body, before the commit or the rollback,
    // however it ends.
    struct TFimDoCorpo {
        TReversao& Reversao;
        ~TFimDoCorpo()
        {
            Reversao.FVigia.reset();
            Reversao.FLote.reset();
            Reversao.FSozinho.reset();
            // Products can still be queued here when an exception left Descarrega halfway.
            Reversao.FFila.clear();
        }
    } fim{*this};
    // Needed in batch mode too, for products that do not fit a batch and those a batch stops at.
    FSozinho = std::make_unique<TReversaoPorProduto>(FDb, *FValores);
    if (!FOpcoes.PorProduto && TReversaoEmLote::Suportado(FDb)) {
        FLote = std::make_unique<TReversaoEmLote>(FDb, *FValores);
        // A batch is one call for many products: which one waits is asked of the server.
        if (FOpcoes.EmEscrita)
            FVigia = std::make_unique<TVigiaEscrita>(FDb, *FOpcoes.EmEscrita);
    }
    // Its own connection, so that reading the run's products does not stand in the way of
    // the batches the undo writes.
    TDiario leitura(FDiario.Pasta());
    TLeitorProdutos leitor = leitura.LeitorProdutos(FExecucao.Id, true);
    FBarra.SetMax(FTotal);
    FDeTotal = QStringLiteral(" de ") + QString::number(FTotal);
    FNumero = 0;
    for (TProdutoDiario lido; leitor.Proximo(lido);) {
        if (FLote && TReversaoEmLote::Cabe(lido.Produto)) {
            FFila.push_back(std::move(lido));
            if (int(FFila.size()) == TReversaoEmLote::Tamanho)
                Descarrega();
        } else {
            // The queue goes first so that products are handled in reading order: with A and B
            // queued and C having two changed rows, A and B are written as a batch, then C alone.
            Descarrega();
            UmAUm(lido.Produto);
        }
    }
    Descarrega();
    if (FRevertidos)
        FRevertidos->Concluidos();
    FLblInfo.SetCaption(QString());
    if (FContagem->Ignorados == 0 || FOpcoes.IgnoraAlterados)
        return QString();
    FRecusada = true;
    return TextoRecusaPorAlterados(FExecucao.Id, FContagem->Ignorados, FOpcoes.Palavras);
}

// Products written before the first changed one was found are not undone here: Percorre returns
// the refusal, and the whole transaction is rolled back.
bool TReversao::Escreve() const
{
    return FContagem->Ignorados == 0 || FOpcoes.IgnoraAlterados;
}

// Called once per product and before Conclui, which puts the number advanced here on the gauge.
void TReversao::Mostra()
{
    VerificaCancelamento(FOpcoes.Cancelamento);
    FLblInfo.SetCaption(QStringLiteral("Revertendo Produtos - Registro ") + QString::number(++FNumero) + FDeTotal);
}

void TReversao::Conclui(const TProdutoCorrigido& Produto, int64_t Versao, const QStringList& Alteracoes)
{
    // Journalled even when nothing was written for the product; one with changes is marked as
    // ignored.
    FRegistro->Grava(ComoReversao(Produto, Versao, !Alteracoes.isEmpty()));
    if (FRevertidos)
        FRevertidos->ProdutoRevertido(Produto, Alteracoes);
    FBarra.SetPosition(FNumero);
}

void TReversao::EmEscrita(const QString& CodProd)
{
    if (FVigia)
        FVigia->Novidade();
    if (FOpcoes.EmEscrita)
        FOpcoes.EmEscrita->ProdutoEmEscrita(CodProd);
}

void TReversao::UmAUm(const TProdutoCorrigido& Produto)
{
    Mostra();
    int64_t versao = 0;
    const QStringList alteracoes = FSozinho->Verifica(Produto, versao);
    // Three outcomes: a changed product is only counted, an unchanged one is written back, and an
    // unchanged one met after a refusal is already certain is just journalled.
    if (!alteracoes.isEmpty()) {
        ++FContagem->Ignorados;
    } else if (Escreve()) {
        EmEscrita(Produto.CodProd);
        FContagem->Produtos += FSozinho->Reverte(Produto);
        ++FContagem->Detalhes;
        EmEscrita(QString());
    }
    Conclui(Produto, versao, alteracoes);
}

void TReversao::Descarrega()
{
    // Without FLote nothing is ever queued, so this loop does not run and FLote is not touched.
    // Each pass removes at least one product, even when the batch takes none, so the loop ends.
    while (!FFila.empty()) {
        // Decided anew for each batch, since UmAUm below may have found a change. With 10 queued
        // and 4 taken, the fifth goes alone; if it changed and may not be ignored, the other 5 are
        // only checked.
        const bool grava = Escreve();
        EmEscrita(QString());
        const std::vector<int64_t> versoes = FLote->Reverte(FFila, grava);
        if (FVigia)
            FVigia->Novidade();
        for (const int64_t versao : versoes) {
            const TProdutoCorrigido& produto = FFila.front().Produto;
            Mostra();
            if (grava) {
                // Counts PRODUTO rows, while Detalhes counts products: one without changed rows
                // adds 0 here and 1 there.
                FContagem->Produtos += int(LinhasAlteradas(produto).size());
                ++FContagem->Detalhes;
            }
            Conclui(produto, versao, QStringList());
            // Popped last, because produto refers to the front element.
            FFila.pop_front();
        }
        // The batch stopped before this one: it may have changed since the run.
        if (!FFila.empty()) {
            UmAUm(FFila.front().Produto);
            FFila.pop_front();
        }
    }
}
