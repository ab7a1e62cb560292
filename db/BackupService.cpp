#include "db/BackupService.h"

#include <QCoreApplication>
#include <atomic>

#include "db/ConnectionString.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/OnDiskStructure.h"
#include "db/ServiceLine.h"
#include "db/internal/FbApi.h"
#include "runtime/Cancelamento.h"
#include "runtime/Errors.h"

using namespace Firebird;

namespace {

TServiceLine ReadLine(IService* service)
{
    // Waits up to a second for a line, so the caller keeps control on a long table.
    const unsigned char send[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0, isc_info_end};
    const unsigned char receive[] = {isc_info_svc_line};
    unsigned char buffer[4096] = {};
    TFbStatus status;
    service->query(&status, sizeof send, send, sizeof receive, receive, sizeof buffer, buffer);
    status.Check();
    return ParseServiceLine(buffer, sizeof buffer);
}

// A local file's services manager must be that of the engine that reads the file: each
// engine's backup attaches through that engine alone, and the library offers its own
// engine's manager first, which refuses another structure (or a file another engine of
// this process holds). Firebird names each engine after the structure it writes.
void NameTheFilesEngine(IXpbBuilder* attach, TFbStatus& status, const TConnectionTarget& target)
{
    if (!target.Server.isEmpty())
        return;
    if (const std::optional<TOnDiskStructure> ods = ReadOnDiskStructure(target.Path); ods && !ods->InterBase) {
        const QByteArray providers = QStringLiteral("Providers = Engine%1").arg(ods->Major).toUtf8();
        attach->insertString(&status, isc_spb_config, providers.constData());
    }
}

// The name the backup's connection goes by on the server (MON$REMOTE_PROCESS), this
// process's and this backup's own, so that a cancel finds it and no other.
QString ProcessName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("corrige-detalhes-copia-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

// The services manager cannot stop a backup it runs: ending its connection to the
// database makes it fail, and a backup that fails removes its file.
void EndBackupConnection(const TBackupRequest& request, const QString& processName)
{
    TIBDatabase db;
    db.SetDatabaseName(request.DatabaseName);
    db.SetParam(QStringLiteral("user_name"), request.UserName);
    db.SetParam(QStringLiteral("password"), request.Password);
    db.Open();
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$REMOTE_PROCESS = :PROCESSO "
                                   "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    q.ParamByName(QStringLiteral("PROCESSO")).SetAsString(processName);
    q.ExecSQL();
    db.DefaultTransaction().Commit();
}

} // namespace

void BackupDatabase(const TBackupRequest& request, const std::function<void(const QString& line)>& progress,
                    const TCancelamento* cancel)
{
    const QString processName = ProcessName();
    const TConnectionTarget target = ParseConnectionString(request.DatabaseName);
    TFbStatus status;
    TFbRef<IXpbBuilder> attach(FbUtil()->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0));
    status.Check();
    attach->insertTag(&status, isc_spb_utf8_filename);
    if (!request.UserName.isEmpty())
        attach->insertString(&status, isc_spb_user_name, request.UserName.toUtf8().constData());
    if (!request.Password.isEmpty())
        attach->insertString(&status, isc_spb_password, request.Password.toUtf8().constData());
    attach->insertString(&status, isc_spb_process_name, processName.toUtf8().constData());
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

    bool cancelled = false;
    for (TServiceLine line = ReadLine(service.get()); !line.Over; line = ReadLine(service.get())) {
        if (cancel && cancel->Pedido() && !cancelled) {
            cancelled = true;
            EndBackupConnection(request, processName);
        }
        if (!line.Text.isEmpty() && !cancelled)
            progress(line.Text);
    }
    service.End(status);
    if (cancelled)
        throw ECancelamento();
}
