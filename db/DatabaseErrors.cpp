#include "db/DatabaseErrors.h"

#include <firebird/Interface.h>

#include "db/OpenTransactions.h"
#include "runtime/Errors.h"

bool IsUpdateConflict(const EDatabaseError& e)
{
    return e.HasCode(isc_update_conflict) || e.HasCode(isc_lock_conflict) || e.HasCode(isc_lock_timeout);
}

bool IsHeldByAnotherTransaction(TIBDatabase& db, const EDatabaseError& e)
{
    if (e.HasCode(isc_lock_timeout) || e.HasCode(isc_lock_conflict))
        return true;
    if (!e.HasCode(isc_update_conflict) || e.ConcurrentTransaction() == 0)
        return false;
    // A snapshot that waited for the row in vain hears the same as one that came after a
    // committed change: only whether the other transaction is still open tells them apart.
    try {
        return IsTransactionOpen(db, e.ConcurrentTransaction());
    } catch (const std::exception&) {
        // The question may be refused; the row then counts as changed, not held.
        return false;
    }
}
