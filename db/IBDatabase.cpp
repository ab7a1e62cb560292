#include "db/IBDatabase.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include "db/ConnectionString.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/OnDiskStructure.h"
#include "db/internal/ConnectionBlock.h"
#include "db/internal/FbApi.h"
#include "db/internal/OlderEngines.h"
#include "db/internal/QueryGates.h"
#include "db/internal/StatementCache.h"
#include "db/internal/TransactionGates.h"
#include "runtime/Errors.h"

using namespace Firebird;

namespace {

// Below the 200 ms at which a stop is asked again, well above how late a server reads.
constexpr std::chrono::milliseconds kCancelSpacing{150};

std::int64_t SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The reply is the item, a two-byte length and the value, low bytes first; dialect 3 is assumed
// when the reply holds another item.
int ReadDialect(IAttachment* attachment)
{
    const unsigned char items[] = {isc_info_db_sql_dialect, isc_info_end};
    unsigned char buffer[32] = {};
    TFbStatus status;
    attachment->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    status.Check();
    if (buffer[0] == isc_info_db_sql_dialect) {
        const int len = buffer[1] | (buffer[2] << 8);
        int value = 0;
        // At most four bytes are taken, as many as the int holds: the bytes 3, 0, 0, 0 give 3.
        for (int i = 0; i < len && i < 4; ++i)
            value |= buffer[3 + i] << (8 * i);
        return value;
    }
    return 3;
}

TServerVersion ReadServerVersion(IAttachment* attachment, TCharset charset)
{
    const unsigned char items[] = {isc_info_firebird_version, isc_info_end};
    unsigned char buffer[256] = {};
    // This status is never raised: a server that refuses the item leaves the version at 0.0 and
    // the connection usable.
    TFbStatus status(charset);
    attachment->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    TServerVersion version;
    // Answered as: the item, a two-byte length, a count of texts, then each text after
    // its one-byte length, such as "LI-V3.0.11.33703 Firebird 3.0".
    if (status.Failed() || buffer[0] != isc_info_firebird_version || buffer[3] < 1)
        return version;
    // The length byte can say up to 255, but only 251 bytes of the buffer follow it.
    const int length = std::min<int>(buffer[4], static_cast<int>(sizeof buffer) - 5);
    version.Text = QString::fromLatin1(reinterpret_cast<const char*>(buffer + 5), length);
    // The pattern is not anchored, so the platform prefix is skipped: "LI-V3.0.11.33703" gives 3
    // and 0.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("V(\\d+)\\.(\\d+)")).match(version.Text);
    if (m.hasMatch()) {
        version.Major = m.captured(1).toInt();
        version.Minor = m.captured(2).toInt();
    }
    return version;
}

// A local file that no engine of this machine reads fails with the last engine's text, or
// the loopback server's; the file's own header says what it is and where it opens.
void ExplainUnsupportedStructure(const QString& databaseName, const TFbStatus& status)
{
    const std::vector<long> codes = status.Codes();
    const auto has = [&codes](long code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    if (!ParseConnectionString(databaseName).Server.isEmpty()
        || !(has(isc_wrong_ods) || has(isc_network_error) || has(isc_unavailable)))
        return;
    if (const std::optional<TOnDiskStructure> ods = ReadOnDiskStructure(databaseName)) {
        const QString refusal = OlderEnginesRefusal();
        throw EDatabaseError(UnsupportedStructureText(*ods)
                                 + (refusal.isEmpty() ? QString()
                                                      : QStringLiteral(" Os motores Firebird mais antigos deste "
                                                                       "computador não puderam ser usados: %1.")
                                                            .arg(refusal)),
                             codes);
    }
}

}  // namespace

// Ended in reverse order: the statements before the attachment they were prepared on.
struct TIBDatabase::TImpl {
    explicit TImpl(TIBDatabase& db) : Statements(db) {}
    TFbRef<IAttachment> Attachment;
    TStatementCache Statements;
    std::set<TIBQuery*> Queries;
    // When the last cancel went to the server (SteadyNow).
    std::atomic<std::int64_t> LastCancel{std::numeric_limits<std::int64_t>::min() / 2};
};

TIBDatabase::TIBDatabase()
    : FImpl(std::make_unique<TImpl>(*this)), FTransaction(std::make_unique<TIBTransaction>(*this))
{
    // The key is in lower case because SetParam and Param look names up that way.
    FParams[QStringLiteral("lc_ctype")] = QStringLiteral("WIN1252");
}

TIBDatabase::~TIBDatabase()
{
    // Runs while the queries are still registered, so that their statements are released before
    // the detach.
    Close();
    // Walks a copy, because SetDatabase(nullptr) removes the query from the original set and would
    // invalidate the iterator.
    for (TIBQuery* q : std::set<TIBQuery*>(FImpl->Queries))
        q->SetDatabase(nullptr);
}

bool TIBDatabase::Connected() const
{
    return static_cast<bool>(FImpl->Attachment);
}

IAttachment* TIBDatabase::Handle() const
{
    return FImpl->Attachment.get();
}

TStatementCache& TIBDatabase::Statements()
{
    return FImpl->Statements;
}

void TIBDatabase::RegisterQuery(TIBQuery* q)
{
    FImpl->Queries.insert(q);
}

void TIBDatabase::UnregisterQuery(TIBQuery* q)
{
    FImpl->Queries.erase(q);
}

void TIBDatabase::SetDatabaseName(const QString& name)
{
    // Setting the same name again keeps the connection open.
    if (name == FDatabaseName)
        return;
    Close();
    FDatabaseName = name;
}

void TIBDatabase::SetParam(const QString& name, const QString& value)
{
    FParams[name.toLower()] = value;
}

QString TIBDatabase::Param(const QString& name) const
{
    const auto it = FParams.find(name.toLower());
    return it == FParams.end() ? QString() : it->second;
}

void TIBDatabase::Open()
{
    if (Connected())
        return;
    CheckTermination();
    if (FDatabaseName.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("O nome do banco de dados não foi informado."));
    const QString refused = RefusedDatabaseName(FDatabaseName);
    if (!refused.isEmpty())
        throw EDatabaseError(refused);
    const TCharset charset = CharsetFromName(Param(QStringLiteral("lc_ctype")));

    TFbStatus status;
    TFbRef<IXpbBuilder> dpb = ConnectionBlock(*this);
    dpb->insertString(&status, isc_dpb_lc_ctype, CharsetName(charset).toLatin1().constData());
    status.Check();

    TFbRef<IProvider> provider(FbMaster()->getDispatcher());
    const QByteArray name = FDatabaseName.toUtf8();
    TFbRef<IAttachment> attachment(
        provider->attachDatabase(&status, name.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status)));
    WipeConnectionBlock(dpb.get());
    if (status.Failed())
        ExplainUnsupportedStructure(FDatabaseName, status);
    status.Check();
    FImpl->Attachment = std::move(attachment);
    RegisterInterruptible(*this);
    FCharset = charset;
    FImpl->Statements.Reset();
    try {
        FDialect = ReadDialect(Handle());
        FServerVersion = ReadServerVersion(Handle(), FCharset);
    } catch (...) {
        ForceClose();
        throw;
    }
}

// Ends cursors and rows but keeps the statements prepared, so the queries can open again in the
// next transaction.
void TIBDatabase::CloseQueries()
{
    for (TIBQuery* q : FImpl->Queries)
        q->Close();
}

void TIBDatabase::Close()
{
    if (!Connected())
        return;
    // No cancel may reach the rollback, nor the attachment once detached.
    UnregisterInterruptible(*this);
    try {
        if (FTransaction->Active())
            FTransaction->Rollback();
    } catch (const std::exception&) {
        // The server ends an attachment's open transaction itself when it is detached.
        TTransactionDatabaseGate(*FTransaction).Abandon();
    }
    // The queries give up their statement leases before the cache that lent them is cleared, and
    // both happen while the attachment still exists.
    UnprepareQueries();
    FImpl->Statements.Clear();
    Detach();
}

// For a connection that no longer answers: no rollback is requested. Unlike in Close, the cache is
// abandoned before the queries release their statements.
void TIBDatabase::ForceClose()
{
    UnregisterInterruptible(*this);
    TTransactionDatabaseGate(*FTransaction).Abandon();
    FImpl->Statements.Abandon();
    UnprepareQueries();
    Detach();
}

void TIBDatabase::UnprepareQueries()
{
    for (TIBQuery* q : FImpl->Queries)
        TQueryDatabaseGate(*q).Unprepare();
}

void TIBDatabase::Detach()
{
    TFbStatus status;
    FImpl->Attachment.End(status);
}

void TIBDatabase::CancelPending() noexcept
{
    // A Firebird 2.5 server (remote/server.cpp, rem_port::asyncReceive) takes only the first
    // cancel of what it reads from the connection at once; the next, and every one after it
    // while the call runs, waits behind the call. Two cancels sent together (the program's
    // end and the work's own stop both ask) would then leave a row's wait to run out, so a
    // connection is sent one cancel at a time, spaced apart.
    const std::int64_t now = SteadyNow();
    std::int64_t last = FImpl->LastCancel.load();
    if (now - last < std::chrono::nanoseconds(kCancelSpacing).count()
        || !FImpl->LastCancel.compare_exchange_strong(last, now))
        return;
    // Refused when no call is running ("nothing to cancel"): then there is nothing to do.
    TFbStatus status;
    Handle()->cancelOperation(&status, fb_cancel_raise);
}

bool TIBDatabase::ReadOnly()
{
    if (!Connected())
        return false;
    const unsigned char items[] = {isc_info_db_read_only, isc_info_end};
    unsigned char buffer[32] = {};
    TFbStatus status(FCharset);
    Handle()->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    status.Check();
    // The item, a two-byte length, then the flag in that many bytes.
    if (buffer[0] != isc_info_db_read_only)
        return false;
    const int len = buffer[1] | (buffer[2] << 8);
    int value = 0;
    for (int i = 0; i < len && i < 4; ++i)
        value |= buffer[3 + i] << (8 * i);
    return value != 0;
}

void TIBDatabase::CancelOperation() noexcept
{
    if (Connected())
        CancelPending();
}

void TIBDatabase::DropCancel() noexcept
{
    if (!Connected())
        return;
    // Turning cancels off clears the one waiting.
    TFbStatus status;
    Handle()->cancelOperation(&status, fb_cancel_disable);
    TFbStatus enable;
    Handle()->cancelOperation(&enable, fb_cancel_enable);
}

// An exception leaving a noexcept method would terminate the process at once, so a failed close is
// swallowed.
void TIBDatabase::CloseAtExit() noexcept
{
    try {
        Close();
    } catch (const std::exception&) {
        // The process is ending: the server or the engine discards what was not committed.
    }
}

bool TIBDatabase::TestConnected()
{
    if (!Connected())
        return false;
    // Any small request would do: only whether it is answered counts, and the buffer is not read.
    const unsigned char items[] = {isc_info_ods_version, isc_info_end};
    unsigned char buffer[32] = {};
    TFbStatus status;
    Handle()->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    if (!status.Failed())
        return true;
    ForceClose();
    return false;
}
