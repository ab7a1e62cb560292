#pragma once

class TIBTransaction;

// The run's transaction: started (unless one is open) when the run begins, and rolled
// back when the run leaves without having committed, whichever way it leaves.
class TTransacaoCorrecao {
public:
    // An error in starting the transaction passes to the caller.
    explicit TTransacaoCorrecao(TIBTransaction& Transacao);
    ~TTransacaoCorrecao();
    TTransacaoCorrecao(const TTransacaoCorrecao&) = delete;
    TTransacaoCorrecao& operator=(const TTransacaoCorrecao&) = delete;

    void Confirma();
    // Rolls back now. A rollback fails only when the connection is gone, and then the
    // server discards the transaction itself, so its error is not raised.
    void Desfaz() noexcept;

private:
    TIBTransaction& FTransacao;
    bool FEncerrada = false;
};
