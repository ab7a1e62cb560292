#pragma once

class EDatabaseError;
class TIBDatabase;

// A row the statement needed is held by another transaction that is still open: the
// statement waited the transaction's lock timeout in vain (or was not to wait at all).
// Asked of the database, which still knows that transaction.
bool IsHeldByAnotherTransaction(TIBDatabase& db, const EDatabaseError& e);
// The row was changed by another transaction, so this snapshot may not write it.
bool IsUpdateConflict(const EDatabaseError& e);
