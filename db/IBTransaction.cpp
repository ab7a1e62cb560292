#include "db/IBTransaction.h"

#include <utility>

#include "db/IBDatabase.h"
#include "db/internal/DatabaseGates.h"
#include "db/internal/FbApi.h"
#include "runtime/Errors.h"
#include "runtime/Termination.h"

using namespace Firebird;

struct TIBTransaction::TImpl {
    TFbRef<ITransaction> Handle;
};

TIBTransaction::TIBTransaction(TIBDatabase& db) : FDatabase(db), FImpl(std::make_unique<TImpl>()) {}

TIBTransaction::~TIBTransaction()
{
    // The status is not checked here, so a failure to end the transaction is not reported from the
    // destructor.
    TFbStatus status(FDatabase.Charset());
    FImpl->Handle.End(status);
}

bool TIBTransaction::Active() const
{
    return static_cast<bool>(FImpl->Handle);
}

void TIBTransaction::StartTransaction()
{
    CheckTermination();
    if (Active())
        throw EDatabaseError(QStringLiteral("A transação já está ativa."));
    if (!FDatabase.Connected())
        throw EDatabaseError(QStringLiteral("O banco de dados não está conectado."));
    TFbStatus status(FDatabase.Charset());
    IAttachment* attachment = TDatabaseTransactionGate(FDatabase).Handle();
    TFbRef<ITransaction> handle;
    if (FLockTimeout > 0 || FReadOnly) {
        TFbRef<IXpbBuilder> tpb(FbUtil()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0));
        status.Check();
        for (const unsigned char tag : {isc_tpb_concurrency, isc_tpb_wait, FReadOnly ? isc_tpb_read : isc_tpb_write})
            tpb->insertTag(&status, tag);
        if (FLockTimeout > 0)
            tpb->insertInt(&status, isc_tpb_lock_timeout, FLockTimeout);
        status.Check();
        handle.reset(attachment->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status)));
    } else {
        handle.reset(attachment->startTransaction(&status, 0, nullptr));
    }
    status.Check();
    FImpl->Handle = std::move(handle);
}

void TIBTransaction::Commit()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("A transação não está ativa."));
    // Once the program was asked to end, the work in progress is rolled back, never kept.
    CheckTermination();
    TDatabaseTransactionGate(FDatabase).CloseQueries();
    TFbStatus status(FDatabase.Charset());
    FImpl->Handle->commit(&status);
    // Raises before the release below, so after a failed commit the handle is still held and
    // Rollback remains possible.
    status.Check();
    // A committed transaction's interface is already given back.
    FImpl->Handle.release();
}

void TIBTransaction::Rollback()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("A transação não está ativa."));
    TDatabaseTransactionGate(FDatabase).CloseQueries();
    TFbStatus status(FDatabase.Charset());
    // Without a live connection the server discards the transaction on its own.
    FImpl->Handle.End(status);
    status.Check();
}

void TIBTransaction::SetActive(bool value)
{
    if (value && !Active())
        StartTransaction();
    else if (!value && Active())
        Rollback();
}

int64_t TIBTransaction::Id() const
{
    if (!Active())
        return 0;
    const unsigned char items[] = {isc_info_tra_id, isc_info_end};
    unsigned char buffer[32] = {};
    TFbStatus status(FDatabase.Charset());
    FImpl->Handle->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    status.Check();
    if (buffer[0] != isc_info_tra_id)
        return 0;
    // A little-endian number of the given length.
    const int length = buffer[1] | (buffer[2] << 8);
    // The answer is the item's tag, two length bytes and the value, low byte first: length 4 with
    // bytes 57, 5, 0, 0 gives 57 + 5 * 256 = 1337. The limit of 8 keeps the shifts within 64 bits.
    int64_t id = 0;
    for (int i = 0; i < length && i < 8; ++i)
        id |= static_cast<int64_t>(buffer[3 + i]) << (8 * i);
    return id;
}

ITransaction* TIBTransaction::EnsureHandle()
{
    if (!Active())
        StartTransaction();
    return FImpl->Handle.get();
}

void TIBTransaction::Abandon()
{
    // With the handle gone Active reads false, so StartTransaction is accepted again after a
    // reconnection.
    FImpl->Handle.reset();
}
