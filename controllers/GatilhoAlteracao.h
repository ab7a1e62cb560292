#pragma once

#include <cstdint>

class TIBDatabase;

// Whether a trigger's RDB$TRIGGER_TYPE includes an update of its table. Firebird keeps a
// trigger's events (up to three) in two-bit slots of the type plus one, at bits 1, 3 and
// 5: 1 insert, 2 update, 3 delete; bit 0 tells before from after.
constexpr bool FDisparaNaAlteracao(std::int64_t Tipo)
{
    for (const int bit : {1, 3, 5})
        if ((((Tipo + 1) >> bit) & 3) == 2)
            return true;
    return false;
}

// Whether an active trigger of PRODUTO fires on its update, before or after: then what an
// update leaves in a row is only known by reading it back.
bool FProdutoTemGatilhoDeAlteracao(TIBDatabase& Banco);
