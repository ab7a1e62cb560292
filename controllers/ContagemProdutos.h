#pragma once

class TIBDatabase;

// Number of products, and of those without their PRODUTODETALHE row.
int FContaProdutos(TIBDatabase& Banco);
int FContaProdutosSemDetalhe(TIBDatabase& Banco);
