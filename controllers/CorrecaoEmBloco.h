#pragma once

#include <QString>

#include "controllers/PercursoCorrecao.h"

// The whole walk on the server, in one EXECUTE BLOCK compiled once per run: it reads the
// products in the walk's order and, for each, asks whether its detail row exists and, if
// not, runs the product update and the detail insert. It answers with a row per PRODUTO
// row it changed (the seven columns just before and as the update left them) and, now
// and then, how far it has got, so the client neither holds nor sends the products.
// Where the database keeps PRODUTO.CODPROD unique, the row the walk reads is written
// through the walk's own cursor instead of being found again by its code. Where no
// trigger of PRODUTO fires on update, what the update writes is the same in every row
// and is answered once.
// Replaces the per-product PGravaDadosProdutos and its FBuscaDadosProdutoDetalhe question.
class TCorrecaoEmBloco final : public IPercursoCorrecao {
public:
    explicit TCorrecaoEmBloco(const TParametrosPercurso& Parametros) : FParametros(Parametros) {}

    void Percorre(IAndamentoCorrecao& Andamento) override;
    int ProdutoDaFalha() const override { return FProdutoDaFalha; }

    // The block declares its variables with TYPE OF COLUMN, which Firebird 2.5 brought.
    static bool Suportado(const TIBDatabase& Db);

    // How many products the block looks at, at most, between two answers.
    static constexpr int ProdutosPorAndamento = 128;

private:
    // CodigoUnico: the database keeps each code on one row (FCodigoProdutoUnico).
    // DepoisPorLinha: each updated row is read back (FProdutoTemGatilhoDeAlteracao).
    QString Comando(bool CodigoUnico, bool DepoisPorLinha) const;
    void MarcaFalha();

    TParametrosPercurso FParametros;
    int FProdutoDaFalha = 0;
    QString FCodigoDaFalha;
};
