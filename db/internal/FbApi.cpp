#include "db/internal/FbApi.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cstdlib>

#include "db/internal/OlderEngines.h"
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

// A connection of character set NONE gets the server's texts untranslated, as they are
// kept: in UTF-8 for names and messages, in the bytes the stores' programs wrote for
// values. What is not UTF-8 is read as those programs write it.
QString StatusText(const char* data, int length, TCharset charset)
{
    if (charset == TCharset::None) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(QByteArrayView(data, length));
        if (!utf8.hasError())
            return text;
    }
    return DecodeText(data, length, charset);
}

}  // namespace

IMaster* FbMaster()
{
    static IMaster* master = [] {
        UseOlderEngines();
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

TFbStatus::TFbStatus(TCharset charset) : FStatus(FbMaster()->getStatus()), FWrapper(FStatus), FCharset(charset) {}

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
    const int length = static_cast<int>(n < sizeof buffer ? n : sizeof buffer - 1);
    QStringList lines = StatusText(buffer, length, FCharset).split(QLatin1Char('\n'));
    // An EXECUTE BLOCK is the tool's own statement: where in it an error passed through
    // means nothing to the user, unlike the lines that name a store's trigger.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString& line) {
                                   const QString l = line.startsWith(QLatin1Char('-')) ? line.mid(1) : line;
                                   return l.startsWith(QLatin1String("At block line:"));
                               }),
                lines.end());
    return lines.join(QLatin1Char('\n')).trimmed();
}

std::vector<long> TFbStatus::Codes() const
{
    std::vector<long> codes;
    const intptr_t* v = FStatus->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(v[1]));
        // A counted string carries its length and its pointer; every other argument one word.
        v += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

long TFbStatus::ConcurrentTransaction() const
{
    const intptr_t* v = FStatus->getErrors();
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_gds && v[1] == isc_concurrent_transaction) {
            // The server sends the number as a number or as its text.
            if (v[2] == isc_arg_number)
                return static_cast<long>(v[3]);
            if (v[2] == isc_arg_string)
                return std::atol(reinterpret_cast<const char*>(v[3]));
        }
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    return 0;
}

void TFbStatus::Check()
{
    if (Failed()) {
        // A call cancelled because the program is ending reports that, not the cancel.
        std::vector<long> codes = Codes();
        if (TerminationRequested() && std::find(codes.begin(), codes.end(), isc_cancelled) != codes.end()) {
            FWrapper.init();
            throw ETermination();
        }
        const QString text = Text();
        const long concurrent = ConcurrentTransaction();
        FWrapper.init();
        throw EDatabaseError(text, std::move(codes), concurrent);
    }
}
