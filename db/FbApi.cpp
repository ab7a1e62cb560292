#include "db/FbApi.h"

#include "runtime/Errors.h"
#include "runtime/Termination.h"

using namespace Firebird;

namespace {

// The client library's own SIGINT and SIGTERM handler asks these callbacks before it shuts
// the whole library down. That shutdown ends every connection but not the process (a
// window would live on without its database), can hang for good while the main thread
// waits in a call to a server, and refuses every later call, a rollback included. The
// program ends itself instead (runtime/Termination.h), so the library's shutdown is
// declined for signals; the one at exit goes ahead.
int DeclineSignalShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

bool Cancelled(IStatus* status)
{
    const intptr_t* errors = status->getErrors();
    for (int i = 0; errors[i] != isc_arg_end; i += errors[i] == isc_arg_cstring ? 3 : 2)
        if (errors[i] == isc_arg_gds && errors[i + 1] == isc_cancelled)
            return true;
    return false;
}

}  // namespace

IMaster* FbMaster()
{
    static IMaster* master = [] {
        IMaster* m = fb_get_master_interface();
        ISC_STATUS_ARRAY status;
        fb_shutdown_callback(status, DeclineSignalShutdown, fb_shut_confirmation, nullptr);
        return m;
    }();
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
        // A call cancelled because the program is ending reports that, not the cancel.
        if (TerminationRequested() && Cancelled(FStatus)) {
            FWrapper.init();
            throw ETermination();
        }
        const QString text = Text();
        FWrapper.init();
        throw EDatabaseError(text);
    }
}
