/*
 * Counts the rows the update found; one that appeared during the writes adds nothing.
 */
#include "controllers/ProdutoCorrigido.h"

int LinhasAtualizadas(const TProdutoCorrigido& Produto, bool pAtualizaProdutos)
{
    int linhas = 0;
    if (pAtualizaProdutos)
        for (const TLinhaCorrigida& linha : Produto.Linhas)
            linhas += linha.TemAntes ? 1 : 0;
    return linhas;
}
