#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "controllers/ProdutoCorrigido.h"
#include "controllers/QuadroExecucao.h"
#include "runtime/Errors.h"

class IGauge;
class ILabel;
class TCancelamento;
class TDiario;
class TIBDatabase;
struct TExecucao;

// A run that cannot be undone, known from the journal alone.
class EReversaoRecusada : public Exception {
public:
    using Exception::Exception;
};

struct TOpcoesReversao {
    bool Simulacao = false;         // walk to the end, then roll back
    bool IgnoraAlterados = false;   // leave the products changed since the run, undo the rest
    bool PorProduto = false;        // one product a statement even where batches run
    TCancelamento* Cancelamento = nullptr;   // stops the undo, and the call it waits in
    QString Copia;                  // the safety copy taken before, for the journal; empty: none
};

// Told of every product of the run as the undo reaches it, from the last one the run
// wrote: with what was changed since the run (the product is then left as it is), or
// with nothing when the undo takes it back.
class IProdutosRevertidos {
public:
    virtual ~IProdutosRevertidos() = default;
    virtual void ProdutoRevertido(const TProdutoCorrigido& Produto, const QStringList& Alteracoes) = 0;
    // The last product was told and the undo's transaction is still open: what was held
    // back to be asked of the database in one go is finished now.
    virtual void Concluidos() = 0;
};

// The undo's end and counts (Ignorados: the products changed since the run).
struct TResultadoReversao : TResultadoQuadro {
    int64_t Id = 0;               // the undo's own number in the journal
    bool FimRegistrado = true;    // false: the journal could not record the undo's end
};

// The run to undo: a correction that committed, not a dry run, not undone already.
// Raises EReversaoRecusada saying why not.
TExecucao FExecucaoReversivel(TDiario& Diario, int64_t Id);

// Takes a run back in one transaction on its database (open): every product the run
// changed, from the last one, is first checked to be as the run left it (its detail
// row, found by its key, holds the code and the values the run inserted; each PRODUTO
// row the run updated holds the code and the seven values the run wrote), then its
// detail row is deleted and those rows get their seven values back, by their keys. When
// a product changed since, nothing is written unless IgnoraAlterados, which leaves it
// alone. The undo is journalled like a run and marks the run undone once it commits.
TResultadoReversao FReverteCorrecao(TDiario& Diario, const TExecucao& Execucao, TIBDatabase& Db,
                                    const TOpcoesReversao& Opcoes, IGauge& Barra, ILabel& lblInfo,
                                    IProdutosRevertidos* Revertidos);
