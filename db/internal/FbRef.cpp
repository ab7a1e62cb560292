/*
 * Pairs each interface type with the call that ends it: the pointer's type selects an Ending
 * overload, and the shared template calls the member it returns.
 */
#include "db/internal/FbRef.h"

#include "db/internal/FbApi.h"

using namespace Firebird;

namespace {

// How the client library ends each kind of interface on the server.
auto Ending(IResultSet*)
{
    return &IResultSet::close<CheckStatusWrapper>;
}
auto Ending(IBlob*)
{
    return &IBlob::close<CheckStatusWrapper>;
}
auto Ending(IStatement*)
{
    return &IStatement::free<CheckStatusWrapper>;
}
auto Ending(IAttachment*)
{
    return &IAttachment::detach<CheckStatusWrapper>;
}
auto Ending(IService*)
{
    return &IService::detach<CheckStatusWrapper>;
}
auto Ending(ITransaction*)
{
    return &ITransaction::rollback<CheckStatusWrapper>;
}

}  // namespace

// Being no template, this overload is preferred for builders, which have no release.
void FbRelease(IXpbBuilder* p)
{
    p->dispose();
}

template <class T>
void FbEnd(T* p, TFbStatus& status)
{
    (p->*Ending(p))(&status);
    // A successful call has already given the reference back; releasing then would do it twice.
    if (status.Failed())
        p->release();
}

// The template's body is visible only here, so another interface type needs both an Ending
// overload and a line below to link.
template void FbEnd(IResultSet*, TFbStatus&);
template void FbEnd(IBlob*, TFbStatus&);
template void FbEnd(IStatement*, TFbStatus&);
template void FbEnd(IAttachment*, TFbStatus&);
template void FbEnd(IService*, TFbStatus&);
template void FbEnd(ITransaction*, TFbStatus&);
