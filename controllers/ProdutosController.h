#pragma once

class IDiarioCorrecao;
class IGauge;
class ILabel;
class IProdutosCorrigidos;
class TCancelamento;
class QString;

// Told which product the walk is writing, from the walk's threads: a wait for a row that
// comes then is for that product's rows.
class IProdutoEmEscrita {
public:
    virtual ~IProdutoEmEscrita() = default;
    // An answer of the walk: it writes this product now (an empty code: none).
    virtual void ProdutoEmEscrita(const QString& CodProd) = 0;
    // While the walk has no answer: the product the server says the run is writing.
    virtual void ProdutoAguardado(const QString& CodProd) = 0;
};
class TIBDatabase;
class TStringList;

// How a run goes, beyond what the window asks for.
struct TOpcoesCorrecao {
    bool Simulacao = false;                     // walk to the end, then roll back
    IProdutosCorrigidos* Corrigidos = nullptr;  // told of every product the run corrects
    bool PorProduto = false;                    // one statement per product even where blocks run
    IDiarioCorrecao* Diario = nullptr;          // keeps the run so it can be taken back
    TCancelamento* Cancelamento = nullptr;      // stops the run, and the call it waits in
    IProdutoEmEscrita* EmEscrita = nullptr;
};

// Walks every product and gives each one without its detail row that row, filled from the
// parameter list, and (when asked) its seven tax columns. The products stream by in walk
// order and the database, many products per round trip, decides and writes each one.
class TProdutosController {
public:
    void PreencheDadosProdutos(const TStringList& MParams, bool pAtualizaProdutos, TIBDatabase& DbDestino,
                               IGauge& Barra, ILabel& lblInfo, const TOpcoesCorrecao& Opcoes = {});
};
