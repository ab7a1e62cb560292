#pragma once

#include <cstdint>

#include "controllers/ProdutoCorrigido.h"

// One product in the journal, as its run reported it: the code as stored, the detail row
// and every PRODUTO row with its seven columns before and after, exactly. An undo keeps
// the same of what it took back: the detail row it removed, with the record version it
// saw, and each PRODUTO row with what it found and what it wrote back.
struct TProdutoDiario {
    TProdutoCorrigido Produto;
    int64_t VersaoDetalhe = 0;    // an undo: RDB$RECORD_VERSION of the detail row it removed
    bool Ignorado = false;        // an undo: left alone, changed since the run
};
