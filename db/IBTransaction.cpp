#include "db/IBTransaction.h"

#include <utility>

#include "db/IBDatabase.h"
#include "db/internal/FbApi.h"
#include "runtime/Errors.h"
#include "runtime/Termination.h"

using namespace Firebird;

TIBTransaction::~TIBTransaction()
{
    if (!FHandle)
        return;
    TFbStatus status(FDatabase.Charset());
    FbEnd(FHandle, status);
}

void TIBTransaction::StartTransaction()
{
    CheckTermination();
    if (Active())
        throw EDatabaseError(QStringLiteral("A transação já está ativa."));
    if (!FDatabase.Connected())
        throw EDatabaseError(QStringLiteral("O banco de dados não está conectado."));
    TFbStatus status(FDatabase.Charset());
    ITransaction* handle = nullptr;
    if (FLockTimeout > 0) {
        TFbRef<IXpbBuilder> tpb(FbUtil()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0));
        status.Check();
        for (const unsigned char tag : {isc_tpb_concurrency, isc_tpb_wait, isc_tpb_write})
            tpb->insertTag(&status, tag);
        tpb->insertInt(&status, isc_tpb_lock_timeout, FLockTimeout);
        status.Check();
        handle = FDatabase.Handle()->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
    } else {
        handle = FDatabase.Handle()->startTransaction(&status, 0, nullptr);
    }
    status.Check();
    FHandle = handle;
}

void TIBTransaction::Commit()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("A transação não está ativa."));
    // Once the program was asked to end, the work in progress is rolled back, never kept.
    CheckTermination();
    FDatabase.CloseQueries();
    TFbStatus status(FDatabase.Charset());
    FHandle->commit(&status);
    status.Check();
    FHandle = nullptr;
}

void TIBTransaction::Rollback()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("A transação não está ativa."));
    FDatabase.CloseQueries();
    TFbStatus status(FDatabase.Charset());
    // Without a live connection the server discards the transaction on its own.
    FbEnd(std::exchange(FHandle, nullptr), status);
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
    if (!FHandle)
        return 0;
    const unsigned char items[] = {isc_info_tra_id, isc_info_end};
    unsigned char buffer[32] = {};
    TFbStatus status(FDatabase.Charset());
    FHandle->getInfo(&status, sizeof items, items, sizeof buffer, buffer);
    status.Check();
    if (buffer[0] != isc_info_tra_id)
        return 0;
    // A little-endian number of the given length.
    const int length = buffer[1] | (buffer[2] << 8);
    int64_t id = 0;
    for (int i = 0; i < length && i < 8; ++i)
        id |= static_cast<int64_t>(buffer[3 + i]) << (8 * i);
    return id;
}

ITransaction* TIBTransaction::EnsureHandle()
{
    if (!FHandle)
        StartTransaction();
    return FHandle;
}

void TIBTransaction::Abandon()
{
    if (FHandle)
        FHandle->release();
    FHandle = nullptr;
}
