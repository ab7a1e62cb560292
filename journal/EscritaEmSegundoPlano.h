#pragma once

#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A block of a run's products, packed and placed, ready to be inserted.
struct TBlocoPronto {
    int64_t Id = 0;
    int Primeiro = 0;
    int Quantidade = 0;
    QByteArray Dados;
};

// Writes blocks on a thread of its own, in the order handed, so that the run goes on while
// the journal's file takes them. At most two wait: handing a third waits for room, so
// memory stays flat. After a block fails, none after it is written, and the failure
// reaches the caller at its next Entrega or Aguarda.
class TEscritaEmSegundoPlano {
public:
    using TEscreve = std::function<void(const TBlocoPronto&)>;

    // Escreve runs on the thread; the caller must not use what it uses until Aguarda.
    explicit TEscritaEmSegundoPlano(TEscreve Escreve);
    // Waits for the blocks handed, written or dropped after a failure.
    ~TEscritaEmSegundoPlano();
    TEscritaEmSegundoPlano(const TEscritaEmSegundoPlano&) = delete;
    TEscritaEmSegundoPlano& operator=(const TEscritaEmSegundoPlano&) = delete;

    // Raises an earlier block's failure instead of taking this one.
    void Entrega(TBlocoPronto Bloco);
    // Returns when no block waits or is being written; the failure of one, if any.
    std::exception_ptr Aguarda();

private:
    void Trabalha();

    TEscreve FEscreve;
    std::mutex FTrava;
    std::condition_variable FMudou;
    std::deque<TBlocoPronto> FFila;
    bool FOcupada = false;
    bool FFim = false;
    std::exception_ptr FFalha;
    std::thread FLinha;  // last: started once the rest is in place
};
