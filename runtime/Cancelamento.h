#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "runtime/Errors.h"

// What stops one piece of long work that may be blocked in a call (a database waiting for
// a row, a backup): called from another thread than the work's, so it must be quick and
// harmless when nothing is running.
class IParada {
public:
    virtual ~IParada() = default;
    virtual void Para() noexcept = 0;
};

// The work was stopped at the user's request; nothing of it was kept.
class ECancelamento : public Exception {
public:
    ECancelamento();
};

// A request to stop work, made on one thread (the window's) while the work runs on another:
// the work sees it at its next step (Verifica), and the stops registered meanwhile are
// called to end a call it is blocked in.
class TCancelamento {
public:
    // Any thread: marks the request and calls every stop registered.
    void Pede() noexcept;
    bool Pedido() const noexcept { return FPedido.load(); }
    // Raises ECancelamento once requested.
    void Verifica() const;

    // Registers a stop for its lifetime; the destructor waits for a call in progress, so
    // that what the stop reaches may then be torn down. A null request registers nothing.
    class TLigacao {
    public:
        TLigacao(TCancelamento* Cancelamento, IParada& Parada);
        ~TLigacao();
        TLigacao(const TLigacao&) = delete;
        TLigacao& operator=(const TLigacao&) = delete;

    private:
        TCancelamento* FCancelamento;
        IParada& FParada;
    };

private:
    void ChamaParadas() noexcept;

    std::atomic<bool> FPedido{false};
    std::mutex FMutex;
    std::vector<IParada*> FParadas;
};

// Raises ECancelamento when Cancelamento is given and was requested.
void VerificaCancelamento(const TCancelamento* Cancelamento);
