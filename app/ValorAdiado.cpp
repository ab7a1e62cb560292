/*
 * Spaces out widget updates: while one waits, Novo queues no second timer, and a timer finding
 * FPendente already cleared does nothing.
 */
#include "app/ValorAdiado.h"

#include <QTimer>

#include "runtime/Ui.h"

void TValorAdiado::Novo(bool Agora)
{
    if (Agora || !FRelogio.isValid() || FRelogio.elapsed() >= MessagePump().IntervalMs()) {
        Aplica();
        return;
    }
    if (FPendente)
        return;
    FPendente = true;
    QTimer::singleShot(0, &FContexto, [this] {
        if (FPendente)
            Aplica();
    });
}

void TValorAdiado::Aplica()
{
    FPendente = false;
    FAplica();
    FRelogio.restart();
}
