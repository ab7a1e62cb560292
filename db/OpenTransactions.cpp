/*
 * Counts the monitoring rows that carry the given transaction number, through a query in the
 * connection's default transaction.
 */
#include "db/OpenTransactions.h"

#include "db/IBQuery.h"

bool IsTransactionOpen(TIBDatabase& db, int64_t transaction)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :T"));
    q.ParamByName(QStringLiteral("T")).SetAsInteger(transaction);
    q.Open();
    return q.Fields(0).AsInteger() > 0;
}
