#include "db/internal/FbRef.h"

#include "db/internal/FbApi.h"

using namespace Firebird;

namespace {

template <class T>
void EndOrRelease(T* p, TFbStatus& status, void (T::*end)(CheckStatusWrapper*))
{
    (p->*end)(&status);
    if (status.Failed())
        p->release();
}

} // namespace

void FbRelease(IXpbBuilder* p)
{
    p->dispose();
}

void FbEnd(IResultSet* p, TFbStatus& status)
{
    EndOrRelease(p, status, &IResultSet::close<CheckStatusWrapper>);
}

void FbEnd(IBlob* p, TFbStatus& status)
{
    EndOrRelease(p, status, &IBlob::close<CheckStatusWrapper>);
}

void FbEnd(IStatement* p, TFbStatus& status)
{
    EndOrRelease(p, status, &IStatement::free<CheckStatusWrapper>);
}

void FbEnd(IAttachment* p, TFbStatus& status)
{
    EndOrRelease(p, status, &IAttachment::detach<CheckStatusWrapper>);
}

void FbEnd(IService* p, TFbStatus& status)
{
    EndOrRelease(p, status, &IService::detach<CheckStatusWrapper>);
}

void FbEnd(ITransaction* p, TFbStatus& status)
{
    EndOrRelease(p, status, &ITransaction::rollback<CheckStatusWrapper>);
}
