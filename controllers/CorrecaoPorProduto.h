#pragma once

#include <QString>
#include <vector>

#include "controllers/EscritaCorrecao.h"
#include "controllers/ProdutoCorrigido.h"
#include "db/IBQuery.h"
#include "records/ProdutoDetalhe.h"

// For servers that cannot run the run's EXECUTE BLOCK (Firebird before 2.5, InterBase):
// each product in turn, one prepared statement at a time, with the same questions, writes
// and answers as the block.
class TCorrecaoPorProduto final : public IEscritaCorrecao {
public:
    explicit TCorrecaoPorProduto(const TParametrosEscrita& Parametros);

    void Adiciona(int Numero, const TField& CodProd) override;
    void Envia() override {}
    int ProdutoDaFalha() const override { return FProdutoDaFalha; }

private:
    void Corrige(int Numero, const QString& CodProd);
    std::vector<TLinhaCorrigida> LeLinhas(const QString& CodProd);

    TParametrosEscrita FParametros;
    TConverteProdutoDetalhe FDetalhe;
    TIBQuery FLinhas;
    TIBQuery FAtualiza;
    TIBQuery FChaveDetalhe;
    int FProdutoDaFalha = 0;
};
