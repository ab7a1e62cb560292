#pragma once

#include <cstdint>
#include <utility>

#include "controllers/ProdutoCorrigido.h"

// One product in the journal, as its run reported it: the code as stored, the detail row
// and every PRODUTO row with its seven columns before and after, exactly. An undo keeps
// the same of what it took back: the detail row it removed, with the record version it
// saw, and each PRODUTO row with what it found and what it wrote back.
struct TProdutoDiario {
    TProdutoCorrigido Produto;
    int64_t VersaoDetalhe = 0;  // an undo: RDB$RECORD_VERSION of the detail row it removed
    bool Ignorado = false;      // an undo: left alone, changed since the run
};

// An undo journals what it found (the run's after) as its own before and what it wrote
// back (the run's before) as its own after: the same product read the other way round.
inline void InverteLinhas(TProdutoCorrigido& Produto)
{
    for (TLinhaCorrigida& linha : Produto.Linhas) {
        std::swap(linha.Antes, linha.Depois);
        std::swap(linha.TemAntes, linha.TemDepois);
    }
}
