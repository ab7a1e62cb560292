#pragma once

#include <cstdint>

class TIBDatabase;

// Whether the transaction of that number is still open on the database, as its monitoring
// tables tell. A user other than the database's owner sees only his own transactions
// there. Raises EDatabaseError when the question fails.
bool IsTransactionOpen(TIBDatabase& db, int64_t transaction);
