#pragma once

#include <QString>
#include <vector>

#include "controllers/PercursoCorrecao.h"
#include "controllers/ProdutoCorrigido.h"
#include "db/IBQuery.h"
#include "records/ProdutoDetalhe.h"

// For servers that cannot run the run's EXECUTE BLOCK (Firebird before 3, InterBase):
// the products stream by from the walk's own query and each in turn gets the same
// question, writes and answer as in the block, one prepared statement at a time.
class TCorrecaoPorProduto final : public IPercursoCorrecao {
public:
    explicit TCorrecaoPorProduto(const TParametrosPercurso& Parametros);

    void Percorre(IAndamentoCorrecao& Andamento) override;
    int ProdutoDaFalha() const override { return FProdutoDaFalha; }

private:
    void Corrige(IAndamentoCorrecao& Andamento, int Numero, const QString& CodProd);
    bool TemDetalhe(const QString& CodProd);
    std::vector<TLinhaCorrigida> LeLinhas(const QString& CodProd);

    TParametrosPercurso FParametros;
    TConverteProdutoDetalhe FDetalhe;
    TIBQuery FTemDetalhe;
    TIBQuery FLinhas;
    TIBQuery FAtualiza;
    TIBQuery FChaveDetalhe;
    int FProdutoDaFalha = 0;
};
