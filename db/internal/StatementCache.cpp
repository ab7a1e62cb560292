/*
 * Lends prepared statements by their exact text and takes them back when the lease is destroyed,
 * so the cache must outlive its leases. A lent statement leaves the idle list, so two queries
 * never share one; a second query with the same text prepares its own. Clear frees idle statements
 * on the server and leaves the cache usable, while Abandon drops them and refuses returns until
 * Reset.
 */
#include "db/internal/StatementCache.h"

#include "db/IBDatabase.h"
#include "db/internal/FbApi.h"

using namespace Firebird;

namespace {

// A statement the server cannot free any more went with its connection.
void FreeStatement(TFbRef<IStatement>& statement)
{
    // The status is local and never checked, so a failure to free is ignored and a caller's own
    // error stays untouched.
    TFbStatus status;
    statement.End(status);
}

}  // namespace

TStatementLease::TStatementLease(TStatementCache& cache, QByteArray key, TFbRef<IStatement> statement, unsigned type)
    : FCache(cache), FKey(std::move(key)), FStatement(std::move(statement)), FType(type)
{
}

TStatementLease::~TStatementLease()
{
    FCache.GiveBack(FKey, std::move(FStatement), FType);
}

TStatementCache::~TStatementCache()
{
    Abandon();
}

std::unique_ptr<TStatementLease> TStatementCache::Lease(IAttachment* attachment, const QByteArray& sql,
                                                        ITransaction* transaction)
{
    for (auto it = FIdle.begin(); it != FIdle.end(); ++it) {
        if (it->Key == sql) {
            // The statement is moved out before its entry is erased; the transaction plays no part
            // when an idle statement is found.
            auto lease = std::make_unique<TStatementLease>(*this, it->Key, std::move(it->Statement), it->Type);
            FIdle.erase(it);
            return lease;
        }
    }
    TFbStatus status(FDatabase.Charset());
    TFbRef<IStatement> statement(attachment->prepare(&status, transaction, static_cast<unsigned>(sql.size()),
                                                     sql.constData(), static_cast<unsigned>(FDatabase.SQLDialect()),
                                                     IStatement::PREPARE_PREFETCH_METADATA));
    status.Check();
    const unsigned type = statement->getType(&status);
    if (status.Failed()) {
        // Freed before Check raises, as no lease owns it yet.
        FreeStatement(statement);
        status.Check();
    }
    return std::make_unique<TStatementLease>(*this, sql, std::move(statement), type);
}

void TStatementCache::GiveBack(const QByteArray& key, TFbRef<IStatement> statement, unsigned type)
{
    // After the connection died the reference is only given back to the client library.
    if (FAbandoned)
        return;
    const bool keep = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_insert
                      || type == isc_info_sql_stmt_update || type == isc_info_sql_stmt_delete
                      || type == isc_info_sql_stmt_exec_procedure || type == isc_info_sql_stmt_select_for_upd;
    if (!keep || !FDatabase.Connected()) {
        FreeStatement(statement);
        return;
    }
    // Returning to the front keeps the list in order of use, so the 65th idle statement pushes out
    // the one at the back.
    FIdle.push_front(TIdle{key, std::move(statement), type});
    while (FIdle.size() > Capacity) {
        FreeStatement(FIdle.back().Statement);
        FIdle.pop_back();
    }
}

void TStatementCache::Clear()
{
    for (TIdle& idle : FIdle)
        FreeStatement(idle.Statement);
    FIdle.clear();
}

void TStatementCache::Abandon()
{
    FIdle.clear();
    FAbandoned = true;
}
