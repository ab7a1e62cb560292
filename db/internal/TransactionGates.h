#pragma once

#include "db/IBTransaction.h"
#include "db/internal/CallGate.h"

// What a query needs of the default transaction: its handle, started when inactive.
class TTransactionQueryGate : TCallGate<TIBTransaction> {
    friend class TIBQuery;
    using TCallGate::TCallGate;

    Firebird::ITransaction* EnsureHandle() const { return Home().EnsureHandle(); }
};

// What the connection needs of its default transaction: to drop it once the connection
// died, without talking to the server.
class TTransactionDatabaseGate : TCallGate<TIBTransaction> {
    friend class TIBDatabase;
    using TCallGate::TCallGate;

    void Abandon() const { Home().Abandon(); }
};
