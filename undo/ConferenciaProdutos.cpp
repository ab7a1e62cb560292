/*
 * Walks through a run's stored blocks and stops at the first problem, which it returns as a clause
 * without a final full stop, ready to be placed in a longer sentence. A block's products are
 * counted only after its own checks pass, and the totals are compared once all blocks are read.
 */
#include "undo/ConferenciaProdutos.h"

#include "journal/Diario.h"
#include "journal/LinhasDiario.h"

QString ProblemaNosProdutos(TDiario& Diario, const TExecucao& Execucao)
{
    TLeitorBlocos leitor = Diario.LeitorBlocos(Execucao.Id);
    int64_t esperado = 0;
    int produtos = 0;
    int linhas = 0;
    for (TBlocoArmazenado bloco; leitor.Proximo(bloco); ++esperado) {
        const int64_t numero = esperado + 1;
        // Positions start at 0, messages at 1: with 0, 1, 3 stored, the loop stops at esperado 2
        // and names block 3. Blocks missing at the end leave no gap and show only in the totals.
        if (bloco.Posicao != esperado)
            return QStringLiteral("falta o bloco de produtos %1").arg(numero);
        if (!bloco.TemSoma)
            return QStringLiteral("o bloco de produtos %1 foi gravado por uma versão anterior da ferramenta, sem "
                                  "soma de verificação, e não há como conferi-lo")
                .arg(numero);
        if (!bloco.SomaConfere)
            return QStringLiteral("o bloco de produtos %1 não confere com a sua soma de verificação").arg(numero);
        std::vector<TProdutoDiario> lidos;
        // Only EDiario becomes a returned problem; another exception passes to the caller.
        try {
            lidos = Desempacota(bloco.Dados);
        } catch (const EDiario& e) {
            return QStringLiteral("o bloco de produtos %1 não pôde ser lido: %2").arg(numero).arg(e.Message());
        }
        if (lidos.size() != std::size_t(bloco.Quantidade))
            return QStringLiteral("o bloco de produtos %1 tem %2 produtos, e não %3")
                .arg(numero)
                .arg(lidos.size())
                .arg(bloco.Quantidade);
        produtos += int(lidos.size());
        for (const TProdutoDiario& p : lidos)
            linhas += LinhasAtualizadas(p.Produto, Execucao.AtualizaProdutos);
    }
    if (produtos != Execucao.Detalhes)
        return QStringLiteral("os blocos guardam %1 produtos e a execução registrou %2 linhas inseridas em "
                              "PRODUTODETALHE")
            .arg(produtos)
            .arg(Execucao.Detalhes);
    if (linhas != Execucao.Produtos)
        return QStringLiteral("os blocos guardam %1 linhas de PRODUTO atualizadas e a execução registrou %2")
            .arg(linhas)
            .arg(Execucao.Produtos);
    return QString();
}
