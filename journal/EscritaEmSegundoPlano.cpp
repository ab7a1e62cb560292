/*
 * Passes blocks from the run to one writer thread through a short queue. FTrava guards the queue,
 * both flags and FFalha; a single condition variable serves both sides, hence notify_all. FFalha
 * is never cleared once set: from then on the thread discards blocks and Entrega throws.
 */
#include "journal/EscritaEmSegundoPlano.h"

namespace {

const std::size_t kEsperando = 2;

}  // namespace

TEscritaEmSegundoPlano::TEscritaEmSegundoPlano(TEscreve Escreve)
    : FEscreve(std::move(Escreve)), FLinha([this] { Trabalha(); })
{
}

TEscritaEmSegundoPlano::~TEscritaEmSegundoPlano()
{
    {
        std::lock_guard<std::mutex> trava(FTrava);
        FFim = true;
    }
    FMudou.notify_all();
    FLinha.join();
}

void TEscritaEmSegundoPlano::Entrega(TBlocoPronto Bloco)
{
    std::unique_lock<std::mutex> trava(FTrava);
    // The block being written has already left the queue, so one in writing and two waiting can
    // exist at once.
    FMudou.wait(trava, [this] { return FFalha || FFila.size() < kEsperando; });
    if (FFalha)
        std::rethrow_exception(FFalha);
    FFila.push_back(std::move(Bloco));
    trava.unlock();
    FMudou.notify_all();
}

std::exception_ptr TEscritaEmSegundoPlano::Aguarda()
{
    std::unique_lock<std::mutex> trava(FTrava);
    FMudou.wait(trava, [this] { return FFila.empty() && !FOcupada; });
    return FFalha;
}

void TEscritaEmSegundoPlano::Trabalha()
{
    std::unique_lock<std::mutex> trava(FTrava);
    for (;;) {
        FMudou.wait(trava, [this] { return FFim || !FFila.empty(); });
        // Reached only with FFim set: the queue is drained before the thread ends.
        if (FFila.empty())
            return;
        TBlocoPronto bloco = std::move(FFila.front());
        FFila.pop_front();
        if (FFalha) {
            FMudou.notify_all();
            continue;
        }
        // Set under the same lock as the pop, so Aguarda cannot take an empty queue for finished
        // work.
        FOcupada = true;
        trava.unlock();
        std::exception_ptr falha;
        try {
            FEscreve(bloco);
        } catch (...) {
            falha = std::current_exception();
        }
        trava.lock();
        FOcupada = false;
        if (falha)
            FFalha = falha;
        FMudou.notify_all();
    }
}
