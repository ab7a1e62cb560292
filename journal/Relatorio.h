#pragma once

#include "controllers/ProdutoCorrigido.h"

class QIODevice;

// The report as CSV (UTF-8), written as the run reports its products: a header, then one
// line per PRODUTO row of a corrected product with its code, whether its detail row was
// inserted (S/N), each of the seven columns before and after, and whether the run was a
// dry run (S/N). Fields are separated by ";", as spreadsheets expect where the comma is
// the decimal mark, which the values carry.
class TRelatorioCsv final : public IProdutosCorrigidos {
public:
    TRelatorioCsv(QIODevice& Saida, bool pSimulacao);
    void ProdutoCorrigido(const TProdutoCorrigido& Produto) override;

private:
    QIODevice& FSaida;
    bool FSimulacao;
};
