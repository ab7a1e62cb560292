/*
 * Writes an undo's report: the header in the constructor, then a line per row of each product,
 * passed through FLinhas for its description. Whether a product was taken back is read from its
 * list of changes, and that one answer sets the removal flag, the restored columns and the status.
 * Concluidos writes the last batch.
 */
#include "reports/RelatorioReversao.h"

#include "controllers/ColunasImposto.h"
#include "reports/Csv.h"

TRelatorioReversaoCsv::TRelatorioReversaoCsv(QIODevice& Saida, bool pSimulacao, IDescricoesProdutos* Descricoes)
    : FSimulacao(pSimulacao), FLinhas(Saida, Descricoes)
{
    QStringList cabecalho{QStringLiteral("CODPROD"), QStringLiteral("DESCRICAO"), QStringLiteral("DETALHE_REMOVIDO")};
    for (const TColunaImposto& c : ColunasImposto())
        cabecalho << QLatin1String(c.Coluna) + QStringLiteral("_CORRIGIDO")
                  << QLatin1String(c.Coluna) + QStringLiteral("_RESTAURADO");
    cabecalho << QStringLiteral("SITUACAO") << QStringLiteral("SIMULACAO");
    EscreveLinhaCsv(Saida, cabecalho);
}

void TRelatorioReversaoCsv::ProdutoRevertido(const TProdutoCorrigido& Produto, const QStringList& Alteracoes)
{
    // No changes found since the correction means that the product was taken back.
    const bool revertido = Alteracoes.isEmpty();
    for (const TLinhaCorrigida& linha : Produto.Linhas) {
        QStringList campos{CampoCsv(Produto.CodProd), SimNao(revertido)};
        for (std::size_t c = 0; c < ColunasImposto().size(); ++c) {
            const QString corrigido = linha.TemDepois ? CampoCsv(linha.Depois[c]) : QString();
            const QString antes = linha.TemAntes ? CampoCsv(linha.Antes[c]) : QString();
            // A kept product still has its corrected values, so they fill both columns: with 18
            // corrected and 12 before, a reverted row shows 18;12 and a kept one 18;18.
            campos << corrigido << (revertido ? antes : corrigido);
        }
        campos << (revertido ? QStringLiteral("REVERTIDO") : QStringLiteral("MANTIDO")) << SimNao(FSimulacao);
        FLinhas.Acrescenta(linha.Chave, std::move(campos));
    }
}

void TRelatorioReversaoCsv::Concluidos()
{
    FLinhas.Descarrega();
}
