#include "db/BackupService.h"

#include <algorithm>

#include "db/ConnectionString.h"
#include "db/OnDiskStructure.h"
#include "db/internal/FbApi.h"
#include "runtime/Errors.h"

using namespace Firebird;

namespace {

// The manager's answer to isc_info_svc_line: the item, a two-byte length, the line; an
// empty line once the output is over.
struct TServiceLine {
    bool Over = false;
    QString Text;
};

TServiceLine ReadLine(IService* service)
{
    // Waits up to a second for a line, so the caller keeps control on a long table.
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0, isc_info_end};
    const unsigned char receive[] = {isc_info_svc_line};
    unsigned char buffer[4096] = {};
    TFbStatus status;
    service->query(&status, sizeof send, send, sizeof receive, receive, sizeof buffer, buffer);
    status.Check();
    TServiceLine line;
    if (buffer[0] == isc_info_svc_timeout || buffer[0] == isc_info_data_not_ready)
        return line;
    if (buffer[0] != isc_info_svc_line)
        throw EDatabaseError(QStringLiteral("Resposta inesperada do gerenciador de serviços do Firebird."));
    const int length = buffer[1] | (buffer[2] << 8);
    line.Over = length == 0;
    line.Text = QString::fromUtf8(reinterpret_cast<const char*>(buffer + 3),
                                  std::min<int>(length, static_cast<int>(sizeof buffer) - 3));
    return line;
}

// A local file's services manager must be that of the engine that reads the file: each
// engine's backup attaches through that engine alone, and the library offers its own
// engine's manager first, which refuses another structure (or a file another engine of
// this process holds). Firebird names each engine after the structure it writes.
void NameTheFilesEngine(IXpbBuilder* attach, TFbStatus& status, const TConnectionTarget& target)
{
    if (!target.Server.isEmpty())
        return;
    if (const std::optional<TOnDiskStructure> ods = ReadOnDiskStructure(target.Path)) {
        const QByteArray providers = QStringLiteral("Providers = Engine%1").arg(ods->Major).toUtf8();
        attach->insertString(&status, isc_spb_config, providers.constData());
    }
}

} // namespace

void BackupDatabase(const TBackupRequest& request, const std::function<void(const QString& line)>& progress)
{
    const TConnectionTarget target = ParseConnectionString(request.DatabaseName);
    TFbStatus status;
    TFbRef<IXpbBuilder> attach(FbUtil()->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0));
    status.Check();
    attach->insertTag(&status, isc_spb_utf8_filename);
    if (!request.UserName.isEmpty())
        attach->insertString(&status, isc_spb_user_name, request.UserName.toUtf8().constData());
    if (!request.Password.isEmpty())
        attach->insertString(&status, isc_spb_password, request.Password.toUtf8().constData());
    NameTheFilesEngine(attach.get(), status, target);
    status.Check();

    TFbRef<IProvider> provider(FbMaster()->getDispatcher());
    TFbRef<IService> service(provider->attachServiceManager(&status, ServiceManagerName(target).toUtf8().constData(),
                                                            attach->getBufferLength(&status),
                                                            attach->getBuffer(&status)));
    status.Check();

    TFbRef<IXpbBuilder> start(FbUtil()->getXpbBuilder(&status, IXpbBuilder::SPB_START, nullptr, 0));
    status.Check();
    start->insertTag(&status, isc_action_svc_backup);
    start->insertString(&status, isc_spb_dbname, target.Path.toUtf8().constData());
    start->insertString(&status, isc_spb_bkp_file, request.BackupFile.toUtf8().constData());
    start->insertTag(&status, isc_spb_verbose);
    status.Check();
    service->start(&status, start->getBufferLength(&status), start->getBuffer(&status));
    status.Check();

    for (TServiceLine line = ReadLine(service.get()); !line.Over; line = ReadLine(service.get()))
        if (!line.Text.isEmpty())
            progress(line.Text);
    service.End(status);
}
