#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>

#include "controllers/ProdutoCorrigido.h"
#include "controllers/QuadroExecucao.h"
#include "journal/Diario.h"
#include "journal/ProdutoDiario.h"
#include "journal/TextosHistorico.h"
#include "runtime/Errors.h"
#include "undo/RecusaReversao.h"

class IGauge;
class ILabel;
class IProdutoEmEscrita;
class TCancelamento;
class TIBDatabase;
class TRegistroExecucao;
class TReversaoEmLote;
class TReversaoPorProduto;
class TVigiaEscrita;
struct TValoresCorrecao;

// A run that cannot be undone, known from the journal alone: why, as data, for each front
// end to word (TextoDaRecusa).
class EReversaoRecusada : public Exception {
public:
    explicit EReversaoRecusada(const TRecusaReversao& Recusa);
    const TRecusaReversao& Recusa() const { return FRecusa; }

private:
    TRecusaReversao FRecusa;
};

struct TOpcoesReversao {
    bool Simulacao = false;                 // walk to the end, then roll back
    bool IgnoraAlterados = false;           // leave the products changed since the run, undo the rest
    bool PorProduto = false;                // one product a statement even where batches run
    TCancelamento* Cancelamento = nullptr;  // stops the undo, and the call it waits in
    QString Copia;                          // the safety copy taken before, for the journal; empty: none
    // Told the product whose rows the undo writes, for the wait for a row another program
    // holds; nullptr: nobody asks.
    IProdutoEmEscrita* EmEscrita = nullptr;
    // The front end's words in the message the undo journals when it refuses.
    TPalavrasFrente Palavras;
};

// The undo's end and counts (Ignorados: the products changed since the run).
struct TResultadoReversao : TResultadoQuadro {
    int64_t Id = 0;             // the undo's own number in the journal
    bool FimRegistrado = true;  // false: the journal could not record the undo's end
    // Refused, nothing written, because products changed since the run (Contagem.Ignorados
    // of them) and IgnoraAlterados was not given; not when it failed otherwise.
    bool RecusadaPorAlterados = false;
};

// The run to undo: a correction that committed, not a dry run, not undone already, whose
// products the journal holds whole. Raises EReversaoRecusada saying why not.
TExecucao ExecucaoReversivel(TDiario& Diario, int64_t Id);

// Takes a run back in one transaction on its database (open): every product the run
// changed, from the last one, is first checked to be as the run left it (its detail
// row, found by its key, holds the code and the values the run inserted; each PRODUTO
// row the run updated holds the code and the seven values the run wrote), then its
// detail row is deleted and those rows get their seven values back, by their keys. When
// a product changed since, nothing is written unless IgnoraAlterados, which leaves it
// alone. The undo is journalled like a run and marks the run undone once it commits.
// Products go in batches where the server allows (TReversaoEmLote), each product the
// batch stops at and every other one by itself (TReversaoPorProduto).
class TReversao {
public:
    TReversao(TDiario& Diario, const TExecucao& Execucao, TIBDatabase& Db, const TOpcoesReversao& Opcoes, IGauge& Barra,
              ILabel& lblInfo, IProdutosRevertidos* Revertidos);
    ~TReversao();
    TReversao(const TReversao&) = delete;
    TReversao& operator=(const TReversao&) = delete;

    // Once: the undo, journalled, committed or rolled back.
    TResultadoReversao Executa();

private:
    // The journal's record of the undo, as a run's.
    TExecucao Registro() const;
    // The transaction's body: every product of the run, from the last one; why the undo
    // is refused, or nothing.
    QString Percorre();
    // Once one product is found changed, the undo only looks, to name every such product.
    bool Escreve() const;
    // The label on the next product, after a stop asked for.
    void Mostra();
    // A product done: journalled, told, on the gauge.
    void Conclui(const TProdutoCorrigido& Produto, int64_t Versao, const QStringList& Alteracoes);
    // One product by itself: checked, naming what changed, and written back if it may be.
    void UmAUm(const TProdutoCorrigido& Produto);
    // The products waiting for a batch, all of them: each batch stops before a product
    // that may have changed, which goes by itself.
    void Descarrega();
    // Which product is written, for the wait's text.
    void EmEscrita(const QString& CodProd);

    TDiario& FDiario;
    const TExecucao FExecucao;
    TIBDatabase& FDb;
    const TOpcoesReversao FOpcoes;
    IGauge& FBarra;
    ILabel& FLblInfo;
    IProdutosRevertidos* const FRevertidos;
    const int FTotal;

    // For the time of Executa; the statements and the watch for the time of its body.
    std::unique_ptr<TValoresCorrecao> FValores;
    TRegistroExecucao* FRegistro = nullptr;
    TContagemExecucao* FContagem = nullptr;
    std::unique_ptr<TReversaoPorProduto> FSozinho;
    std::unique_ptr<TReversaoEmLote> FLote;
    std::unique_ptr<TVigiaEscrita> FVigia;
    std::deque<TProdutoDiario> FFila;
    QString FDeTotal;
    int FNumero = 0;
    bool FRecusada = false;  // the body refused, products having changed
};
