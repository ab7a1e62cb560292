#pragma once

#include <QString>

class EDatabaseError;
class TIBDatabase;

// A row the statement needed is held by another transaction that is still open: the
// statement waited the transaction's lock timeout in vain (or was not to wait at all).
// Asked of the database, which still knows that transaction.
bool IsHeldByAnotherTransaction(TIBDatabase& db, const EDatabaseError& e);
// A duplicate key of table (the engine's text names it) at keyColumn = key, whose other row
// no transaction has committed:
// another transaction still open inserted it (a till that gave the product its row), and
// the statement waited for it in vain. Asked of a transaction started now, which sees what
// is committed, not of the statement's own snapshot.
bool IsKeyHeldByAnotherTransaction(TIBDatabase& db, const EDatabaseError& e, const QString& table,
                                   const QString& keyColumn, const QString& key);
// The row was changed by another transaction, so this snapshot may not write it.
bool IsUpdateConflict(const EDatabaseError& e);
