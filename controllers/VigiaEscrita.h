#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "runtime/Segredo.h"

class IProdutoEmEscrita;
class TIBDatabase;

// Where a server sends the walk's answers in batches, those received while a write waits
// for a row another program holds do not reach the product being written. Once the walk
// has had no answer for a second, this asks the server, from a connection of its own,
// which product the run's transaction is writing (the block's context variable, through
// the monitoring tables), and tells Destino, each second while the silence lasts.
class TVigiaEscrita {
public:
    // Db: the run's connection, open, on the caller's thread (read once here, its password
    // too).
    TVigiaEscrita(TIBDatabase& Db, IProdutoEmEscrita& Destino);
    ~TVigiaEscrita();
    TVigiaEscrita(const TVigiaEscrita&) = delete;
    TVigiaEscrita& operator=(const TVigiaEscrita&) = delete;

    // The walk had an answer.
    void Novidade() noexcept;

private:
    void Vigia();

    const QString FBanco;
    const QString FUsuario;
    TSegredo FSenha;  // until the watch connects, which it does once at most
    const QString FConjunto;
    int64_t FConexao = 0;
    IProdutoEmEscrita& FDestino;
    std::atomic<int64_t> FUltimaNovidadeMs;
    std::mutex FMutex;
    std::condition_variable FParar;
    bool FParado = false;
    std::thread FThread;
};

// From the context variable's value ("150 000150"): the product's code.
QString CodigoDaEscrita(const QString& Valor);
