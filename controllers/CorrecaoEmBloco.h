#pragma once

#include <QString>
#include <optional>

#include "controllers/PercursoCorrecao.h"
#include "db/Charset.h"

struct TProdutoCorrigido;
struct TValoresCorrecao;

// The whole walk on the server, in one EXECUTE BLOCK compiled once per run: it reads the
// products in the walk's order and, for each, asks whether its detail row exists and, if
// not, runs the product update and the detail insert. It answers with a row per PRODUTO
// row it changed (the seven columns just before and as the update left them) and, now
// and then, how far it has got, so the client neither holds nor sends the products.
// The row the walk reads is written through the walk's own cursor. Where the database
// does not keep PRODUTO.CODPROD unique, the other rows with its code are looked for, or,
// where nothing but the run writes during the run, watched for (see TLinhasDoCodigo).
// Where no trigger of PRODUTO fires on update, what the update writes is the same in every
// row and is answered once.
// Replaces the per-product PGravaDadosProdutos and its FBuscaDadosProdutoDetalhe question.
class TCorrecaoEmBloco final : public IPercursoCorrecao {
public:
    explicit TCorrecaoEmBloco(const TParametrosPercurso& Parametros) : FParametros(Parametros) {}

    void Percorre(IAndamentoCorrecao& Andamento) override;
    int ProdutoDaFalha() const override { return FProdutoDaFalha; }

    // The block reads the walk's row through its cursor's variables, which Firebird 3
    // brought; older servers are walked one statement per product.
    static bool Suportado(const TIBDatabase& Db);

    // How many products the block looks at, at most, between two answers.
    static constexpr int ProdutosPorAndamento = 128;
    // The transaction's context variable that holds, from just before a product's writes,
    // its number in the walk and its code ("150 000150"): a server sends the answers in
    // batches, so while a write waits only the monitoring tables tell which product it is.
    static constexpr const char* ContextoEscrita = "CORRIGE_DETALHES_ESCRITA";

    // How the block meets the other PRODUTO rows of a product's code.
    enum class TLinhasDoCodigo {
        // The database keeps the code unique: the walk's row is its product's only one.
        Unica,
        // Looked for by the code, after the product's own row.
        Procuradas,
        // Not looked for. The other rows of a code always come later in the walk than the
        // row that wrote the code's detail row, and find that row, written by this
        // transaction, where a detail row of their own would stand. The first that does
        // stops the block, a savepoint takes back all it wrote, and the walk starts again
        // with the rows looked for. Only where nothing but the run writes during the run
        // and both tables compare codes alike.
        Vigiadas,
    };
    // What the block's text depends on.
    struct TFormaBloco {
        TLinhasDoCodigo Linhas;
        bool DepoisPorLinha;  // each updated row is read back (TGatilhosCorrecao::ProdutoNaAlteracao)
        bool AtualizaProdutos;
        const TValoresCorrecao* Valores;  // none: nothing converted, nothing written
        TCharset Charset;                 // the connection's
    };
    // The block's text for that form, compiled once per walk.
    static QString Comando(const TFormaBloco& Forma);

private:
    // How a walk ended without an error.
    enum class TFimCaminho {
        Completo,
        CodigoRepetido,  // a watched walk met a code's second row
        NoLimite,        // it reached the writes of the product it was to stop at
    };

    // One walk of the block. Limite, when not 0: the product before whose writes it stops;
    // the answers are then read one at a time, so the server stops there too.
    TFimCaminho Caminha(IAndamentoCorrecao& Andamento, TLinhasDoCodigo Linhas, bool DepoisPorLinha, int Limite);
    // The watched walk, and, when it stops or fails, the walk with the rows looked for.
    void CaminhaVigiando(IAndamentoCorrecao& Andamento);
    // A context variable of the run's transaction, none when NULL; raises as the connection does.
    std::optional<int> Contexto(const char* Nome);
    // After a watched walk's error: whether it was the block stopping at a code's second row.
    bool ParouNoCodigoRepetido();
    // Runs Comando on the watched walk's savepoint, its name in place of %1.
    void PontoDeVigia(const char* Comando);
    // Which product failed: the one whose question failed, kept by the block, or else the
    // one whose writes the answers had reached.
    void MarcaFalha(const TProdutoCorrigido& Pendente);

    TParametrosPercurso FParametros;
    int FProdutoDaFalha = 0;
    QString FCodigoDaFalha;
};
