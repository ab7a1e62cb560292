#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>

// A widget's value that may wait: setting a Qt widget costs more than a product's work, and
// values that change faster than the window repaints are never seen. A new value goes in
// at once when asked, or when the last one went in the message pump's interval ago;
// otherwise the event loop's next pass puts in the latest, before anything is painted.
class TValorAdiado {
public:
    explicit TValorAdiado(std::function<void()> Aplica) : FAplica(std::move(Aplica)) {}

    void Novo(bool Agora);
    // A value is waiting: the widget does not show it yet.
    bool Pendente() const { return FPendente; }

private:
    void Aplica();

    std::function<void()> FAplica;
    QElapsedTimer FRelogio;
    bool FPendente = false;
    QObject FContexto;  // a pass asked of the event loop is dropped with this
};
