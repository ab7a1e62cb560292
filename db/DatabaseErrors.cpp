#include "db/DatabaseErrors.h"

#include <firebird/Interface.h>

#include "db/IBQuery.h"
#include "db/OpenTransactions.h"
#include "runtime/Errors.h"

bool IsUpdateConflict(const EDatabaseError& e)
{
    return e.HasCode(isc_update_conflict) || e.HasCode(isc_lock_conflict) || e.HasCode(isc_lock_timeout);
}

bool IsKeyHeldByAnotherTransaction(TIBDatabase& db, const EDatabaseError& e, const QString& table,
                                   const QString& keyColumn, const QString& key)
{
    // The engine names the key's table, quoted, in its text; another table's key (a unique
    // rate on the product, say) is no row another program holds here.
    if ((!e.HasCode(isc_unique_key_violation) && !e.HasCode(isc_no_dup))
        || !e.Message().contains(QLatin1Char('"') + table + QLatin1Char('"')))
        return false;
    // An autonomous transaction takes its snapshot when it starts.
    TIBQuery q(&db);
    q.SetParamCheck(false);
    q.SQL().SetText(QStringLiteral("EXECUTE BLOCK (K TYPE OF COLUMN %1.%2 = ?) RETURNS (N INTEGER) AS BEGIN "
                                   "IN AUTONOMOUS TRANSACTION DO "
                                   "SELECT COUNT(*) FROM %1 WHERE %2 = :K INTO :N; SUSPEND; END")
                        .arg(table, keyColumn));
    q.ParamByName(QStringLiteral("1")).SetAsString(key);
    try {
        q.Open();
        return q.Fields(0).AsInteger() == 0;
    } catch (const std::exception&) {
        // The question may be refused; the engine's own text then stands.
        return false;
    }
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
