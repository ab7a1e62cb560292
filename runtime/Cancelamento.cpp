/*
 * Carries a request to stop from one thread to the work on another, by a flag the work polls and
 * by calls to the registered stops. The mutex guards the list of stops, while the flag is atomic
 * and is read without it.
 */
#include "runtime/Cancelamento.h"

#include <algorithm>

ECancelamento::ECancelamento() : Exception(QStringLiteral("Operação cancelada pelo usuário.")) {}

void TCancelamento::Pede() noexcept
{
    // The flag is set before the stops are called, so that work shaken out of a blocked call finds
    // the request at its next Verifica.
    FPedido = true;
    ChamaParadas();
}

void TCancelamento::Verifica() const
{
    if (FPedido)
        throw ECancelamento();
}

void TCancelamento::ChamaParadas() noexcept
{
    // The lock is held while the stops run, which is what makes the destructor of TLigacao wait. A
    // Para that creates or destroys a TLigacao of this same object would deadlock, as the mutex is
    // not recursive.
    const std::lock_guard<std::mutex> trava(FMutex);
    for (IParada* parada : FParadas)
        parada->Para();
}

TCancelamento::TLigacao::TLigacao(TCancelamento* Cancelamento, IParada& Parada)
    : FCancelamento(Cancelamento), FParada(Parada)
{
    if (!FCancelamento)
        return;
    const std::lock_guard<std::mutex> trava(FCancelamento->FMutex);
    FCancelamento->FParadas.push_back(&FParada);
}

TCancelamento::TLigacao::~TLigacao()
{
    if (!FCancelamento)
        return;
    const std::lock_guard<std::mutex> trava(FCancelamento->FMutex);
    auto& paradas = FCancelamento->FParadas;
    paradas.erase(std::remove(paradas.begin(), paradas.end(), &FParada), paradas.end());
}

void VerificaCancelamento(const TCancelamento* Cancelamento)
{
    if (Cancelamento)
        Cancelamento->Verifica();
}
