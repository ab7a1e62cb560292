#pragma once

#include "controllers/ProdutoCorrigido.h"
#include "reports/DescricoesProdutos.h"
#include "reports/LinhasComDescricao.h"

class QIODevice;

// The undo's report as CSV, like the run's: one line per PRODUTO row of each product of
// the run, with its code, its description (empty without Descricoes), whether its detail
// row was removed (S/N), each of the seven
// columns as the run left them and as the undo wrote them back, whether the product was
// taken back or kept because it changed since (REVERTIDO/MANTIDO), and whether the undo
// was a dry run (S/N). Its lines are written in batches too, the last at Concluidos.
class TRelatorioReversaoCsv final : public IProdutosRevertidos {
public:
    TRelatorioReversaoCsv(QIODevice& Saida, bool pSimulacao, IDescricoesProdutos* Descricoes);
    void ProdutoRevertido(const TProdutoCorrigido& Produto, const QStringList& Alteracoes) override;
    void Concluidos() override;

private:
    bool FSimulacao;
    TLinhasComDescricao FLinhas;
};
