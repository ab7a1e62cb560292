#pragma once

#include "controllers/ProdutoCorrigido.h"
#include "reports/DescricoesProdutos.h"

class QFileDevice;

// The report as CSV (UTF-8), written as the run reports its products: a header, then one
// line per PRODUTO row of a corrected product with its code, its description (empty
// without Descricoes), whether its detail row was
// inserted (S/N), each of the seven columns before and after, and whether the run was a
// dry run (S/N). Fields are separated by ";", as spreadsheets expect where the comma is
// the decimal mark, which the values carry. A walk that starts again cuts the file back
// to its header.
class TRelatorioCsv final : public IProdutosCorrigidos {
public:
    TRelatorioCsv(QFileDevice& Saida, bool pSimulacao, IDescricoesProdutos* Descricoes);
    void ProdutoCorrigido(const TProdutoCorrigido& Produto) override;
    void Recomeca() override;

private:
    QFileDevice& FSaida;
    bool FSimulacao;
    IDescricoesProdutos* FDescricoes;
    qint64 FFimCabecalho;
};
