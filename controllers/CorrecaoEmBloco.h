#pragma once

#include <QString>

#include "controllers/PercursoCorrecao.h"

struct TProdutoCorrigido;

// The whole walk on the server, in one EXECUTE BLOCK compiled once per run: it reads the
// products in the walk's order and, for each, asks whether its detail row exists and, if
// not, runs the product update and the detail insert. It answers with a row per PRODUTO
// row it changed (the seven columns just before and as the update left them) and, now
// and then, how far it has got, so the client neither holds nor sends the products.
// The row the walk reads is written through the walk's own cursor; where the database
// does not keep PRODUTO.CODPROD unique, the other rows with its code are looked for. Where no
// trigger of PRODUTO fires on update, what the update writes is the same in every row
// and is answered once.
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

private:
    // CodigoUnico: the database keeps each code on one row (FCodigoProdutoUnico).
    // DepoisPorLinha: each updated row is read back (FProdutoTemGatilhoDeAlteracao).
    QString Comando(bool CodigoUnico, bool DepoisPorLinha) const;
    // Which product failed: the one whose question failed, kept by the block, or else the
    // one whose writes the answers had reached.
    void MarcaFalha(const TProdutoCorrigido& Pendente);

    TParametrosPercurso FParametros;
    int FProdutoDaFalha = 0;
    QString FCodigoDaFalha;
};
