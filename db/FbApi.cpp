#include "db/FbApi.h"

#include "runtime/Errors.h"

using namespace Firebird;

IMaster* FbMaster()
{
    static IMaster* master = fb_get_master_interface();
    return master;
}

IUtil* FbUtil()
{
    static IUtil* util = FbMaster()->getUtilInterface();
    return util;
}

TFbStatus::TFbStatus() : FStatus(FbMaster()->getStatus()), FWrapper(FStatus) {}

TFbStatus::~TFbStatus()
{
    FStatus->dispose();
}

bool TFbStatus::Failed() const
{
    return (FWrapper.getState() & IStatus::STATE_ERRORS) != 0;
}

QString TFbStatus::Text() const
{
    char buffer[4096];
    const unsigned n = FbUtil()->formatStatus(buffer, sizeof buffer - 1, FStatus);
    buffer[n < sizeof buffer ? n : sizeof buffer - 1] = '\0';
    // The client library formats in the system code page of the machine; on Linux UTF-8.
    return QString::fromUtf8(buffer).trimmed();
}

void TFbStatus::Check()
{
    if (Failed()) {
        const QString text = Text();
        FWrapper.init();
        throw EDatabaseError(text);
    }
}
