/*
 * Replays a journalled run through the same report classes a live run uses. The run's type picks
 * the class, whose constructor writes the header, then the reader hands over one product at a time
 * until none is left. Both paths end with Concluidos, which writes the lines still held.
 */
#include "reports/RelatorioDiario.h"

#include <QFileDevice>

#include "journal/Diario.h"
#include "journal/LinhasDiario.h"
#include "journal/ProdutoDiario.h"
#include "reports/Relatorio.h"
#include "reports/RelatorioReversao.h"

void EscreveRelatorioDaExecucao(TDiario& Diario, const TExecucao& Execucao, QFileDevice& Saida,
                                IDescricoesProdutos* Descricoes)
{
    TLeitorProdutos leitor = Diario.LeitorProdutos(Execucao.Id, false);
    TProdutoDiario lido;
    if (Execucao.Tipo == TTipoExecucao::Correcao) {
        TRelatorioCsv relatorio(Saida, Execucao.Simulacao, Descricoes);
        while (leitor.Proximo(lido))
            relatorio.ProdutoCorrigido(lido.Produto);
        relatorio.Concluidos();
        return;
    }
    TRelatorioReversaoCsv relatorio(Saida, Execucao.Simulacao, Descricoes);
    while (leitor.Proximo(lido)) {
        // This must come before ProdutoRevertido, which takes Depois for the corrected values and
        // Antes for the restored ones.
        InverteLinhas(lido.Produto);
        // ProdutoRevertido tests this list for emptiness and does not print it: one entry is
        // enough to mark the product MANTIDO.
        const QStringList alteracoes = lido.Ignorado ? QStringList{QStringLiteral("alterado depois da correção")}
                                                     : QStringList();
        relatorio.ProdutoRevertido(lido.Produto, alteracoes);
    }
    relatorio.Concluidos();
}
