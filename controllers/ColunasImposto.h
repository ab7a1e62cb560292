#pragma once

#include <array>

#include "records/ValorColuna.h"

class TConverteProduto;

// The seven PRODUTO tax columns the run writes when asked, in the order of its update
// statement, which TProdutosController::FRetornaQueryAtualizaProdutos builds from this
// table: the parameter that sets each and the product record's value for it.
struct TColunaImposto {
    const char* Coluna;
    const char* Parametro;
    TValorColuna (*Valor)(const char* parametro, const TConverteProduto& produto);
};

const std::array<TColunaImposto, 7>& ColunasImposto();
