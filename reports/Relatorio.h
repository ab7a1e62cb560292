#pragma once

#include "controllers/ProdutoCorrigido.h"
#include "reports/DescricoesProdutos.h"
#include "reports/LinhasComDescricao.h"

class QFileDevice;

// The report as CSV (UTF-8), written as the run reports its products: a header, then one
// line per PRODUTO row of a corrected product with its code, its description (empty
// without Descricoes), whether its detail row was
// inserted (S/N), each of the seven columns before and after, and whether the run was a
// dry run (S/N). Fields are separated by ";", as spreadsheets expect where the comma is
// the decimal mark, which the values carry. A walk that starts again cuts the file back
// to its header. The lines are written in batches, each batch's descriptions asked at
// once, the last when the walk is over (Concluidos).
class TRelatorioCsv final : public IProdutosCorrigidos {
public:
    TRelatorioCsv(QFileDevice& Saida, bool pSimulacao, IDescricoesProdutos* Descricoes);
    void ProdutoCorrigido(const TProdutoCorrigido& Produto) override;
    void Recomeca() override;
    void Concluidos() override;

private:
    QFileDevice& FSaida;
    bool FSimulacao;
    TLinhasComDescricao FLinhas;
    qint64 FFimCabecalho;
};
