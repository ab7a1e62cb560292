#include "db/internal/StatementCache.h"

#include "db/IBDatabase.h"
#include "db/internal/FbApi.h"

using namespace Firebird;

namespace {

// A statement the server cannot free any more went with its connection.
void FreeStatement(IStatement* statement)
{
    TFbStatus status;
    FbEnd(statement, status);
}

} // namespace

TStatementLease::TStatementLease(TStatementCache& cache, QByteArray key, IStatement* statement, unsigned type)
    : FCache(cache), FKey(std::move(key)), FStatement(statement), FType(type)
{
}

TStatementLease::~TStatementLease()
{
    FCache.GiveBack(FKey, FStatement, FType);
}

TStatementCache::~TStatementCache()
{
    Abandon();
}

std::unique_ptr<TStatementLease> TStatementCache::Lease(const QByteArray& sql, ITransaction* transaction)
{
    for (auto it = FIdle.begin(); it != FIdle.end(); ++it) {
        if (it->Key == sql) {
            TIdle idle = *it;
            FIdle.erase(it);
            return std::make_unique<TStatementLease>(*this, idle.Key, idle.Statement, idle.Type);
        }
    }
    TFbStatus status(FDatabase.Charset());
    IStatement* statement = FDatabase.Handle()->prepare(&status, transaction, static_cast<unsigned>(sql.size()),
                                                        sql.constData(), static_cast<unsigned>(FDatabase.SQLDialect()),
                                                        IStatement::PREPARE_PREFETCH_METADATA);
    status.Check();
    const unsigned type = statement->getType(&status);
    if (status.Failed()) {
        FreeStatement(statement);
        status.Check();
    }
    return std::make_unique<TStatementLease>(*this, sql, statement, type);
}

void TStatementCache::GiveBack(const QByteArray& key, IStatement* statement, unsigned type)
{
    if (FAbandoned) {
        statement->release();
        return;
    }
    const bool keep = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_insert ||
                      type == isc_info_sql_stmt_update || type == isc_info_sql_stmt_delete ||
                      type == isc_info_sql_stmt_exec_procedure || type == isc_info_sql_stmt_select_for_upd;
    if (!keep || !FDatabase.Connected()) {
        FreeStatement(statement);
        return;
    }
    FIdle.push_front(TIdle{key, statement, type});
    while (FIdle.size() > Capacity) {
        FreeStatement(FIdle.back().Statement);
        FIdle.pop_back();
    }
}

void TStatementCache::Clear()
{
    for (const TIdle& idle : FIdle)
        FreeStatement(idle.Statement);
    FIdle.clear();
}

void TStatementCache::Abandon()
{
    for (const TIdle& idle : FIdle)
        idle.Statement->release();
    FIdle.clear();
    FAbandoned = true;
}
