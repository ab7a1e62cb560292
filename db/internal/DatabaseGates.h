#pragma once

#include "db/IBDatabase.h"
#include "db/internal/CallGate.h"

// What a query needs of its connection: prepare and read blobs through it, and be told
// when a transaction ends or the connection closes.
class TDatabaseQueryGate : TCallGate<TIBDatabase> {
    friend class TIBQuery;
    using TCallGate::TCallGate;

    Firebird::IAttachment* Handle() const { return Home().Handle(); }
    TStatementCache& Statements() const { return Home().Statements(); }
    void Register(TIBQuery* q) const { Home().RegisterQuery(q); }
    void Unregister(TIBQuery* q) const { Home().UnregisterQuery(q); }
};

// What the default transaction needs of its connection: the attachment to start on, and
// the queries' cursors closed before it ends.
class TDatabaseTransactionGate : TCallGate<TIBDatabase> {
    friend class TIBTransaction;
    using TCallGate::TCallGate;

    Firebird::IAttachment* Handle() const { return Home().Handle(); }
    void CloseQueries() const { Home().CloseQueries(); }
};
