#pragma once

class TIBDatabase;

// Number of products, and of those without their PRODUTODETALHE row.
int ContaProdutos(TIBDatabase& Banco);
int ContaProdutosSemDetalhe(TIBDatabase& Banco);

struct TContagemProdutos {
    int Produtos = 0;
    int SemDetalhe = 0;
};

// Both counts in one short read-only transaction, committed before it returns, so that a
// window waiting with the database open holds back none of the store's garbage
// collection; in the open transaction when there is one.
TContagemProdutos ContaEmLeituraCurta(TIBDatabase& Banco);
