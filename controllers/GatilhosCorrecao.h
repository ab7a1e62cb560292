#pragma once

#include <cstdint>

class TIBDatabase;

// Events of a trigger's RDB$TRIGGER_TYPE that the run's writes set off.
enum class TEventoGatilho { Inclusao = 1, Alteracao = 2 };

// Whether a trigger's RDB$TRIGGER_TYPE includes that event of its table. Firebird keeps a
// trigger's events (up to three) in two-bit slots of the type plus one, at bits 1, 3 and
// 5: 1 insert, 2 update, 3 delete; bit 0 tells before from after.
constexpr bool DisparaEm(std::int64_t Tipo, TEventoGatilho Evento)
{
    for (const int bit : {1, 3, 5})
        if ((((Tipo + 1) >> bit) & 3) == static_cast<int>(Evento))
            return true;
    return false;
}

// What the run's writes set off in the database: the active triggers, before or after,
// that fire on an update of PRODUTO or an insert into PRODUTODETALHE. Firebird's own
// triggers count too: a check constraint, and a foreign key that cascades, are triggers of
// the table they watch.
struct TGatilhosCorrecao {
    bool ProdutoNaAlteracao = false;  // then what an update leaves in a row is only known by reading it back
    bool DetalheNaInclusao = false;
};
TGatilhosCorrecao GatilhosCorrecao(TIBDatabase& Banco);
