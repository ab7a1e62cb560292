#pragma once

#include <optional>

#include "runtime/Cancelamento.h"

class TIBDatabase;

// While it lives, a request to cancel stops the call the connection is in (a wait for a
// row another program holds, a long statement), so the work fails at once. When it ends,
// a cancel that found no call to stop is dropped: it must not fail the rollback or the
// next work on the connection.
class TParadaBanco final : private IParada {
public:
    TParadaBanco(TIBDatabase& Db, TCancelamento* Cancelamento);
    ~TParadaBanco() override;
    TParadaBanco(const TParadaBanco&) = delete;
    TParadaBanco& operator=(const TParadaBanco&) = delete;

private:
    void Para() noexcept override;

    TIBDatabase& FDb;
    TCancelamento* FCancelamento;
    std::optional<TCancelamento::TLigacao> FLigacao;
};
