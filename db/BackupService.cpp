#include "db/BackupService.h"

#include <QCoreApplication>
#include <atomic>

#include "db/ConnectionString.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/OnDiskStructure.h"
#include "db/ServiceLine.h"
#include "db/internal/ConnectionBlock.h"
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
// this process holds). Firebird names each engine after the structure it writes. True when
// the manager is such an engine alone.
bool NameTheFilesEngine(IXpbBuilder* attach, TFbStatus& status, const TConnectionTarget& target, const QString& file)
{
    if (!target.Server.isEmpty())
        return false;
    if (const std::optional<TOnDiskStructure> ods = ReadOnDiskStructure(file); ods && !ods->InterBase) {
        const QByteArray providers = QStringLiteral("Providers = Engine%1").arg(ods->Major).toUtf8();
        attach->insertString(&status, isc_spb_config, providers.constData());
        return true;
    }
    return false;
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
    db.SetPassword(request.Password);
    db.Open();
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$REMOTE_PROCESS = :PROCESSO "
                                   "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    q.ParamByName(QStringLiteral("PROCESSO")).SetAsString(processName);
    q.ExecSQL();
    db.DefaultTransaction().Commit();
}

// The services manager of the server the target names, or of the engine that reads
// engineFile (the database, or the copy put back) when it is local; its connections go by
// processName. The file names go as UTF-8 whatever the system's character set.
TFbRef<IService> AttachManager(const TConnectionTarget& target, const QString& engineFile, const QString& userName,
                               const TLeSenha& password, const QString& processName = QString())
{
    TFbStatus status;
    TFbRef<IXpbBuilder> attach(FbUtil()->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0));
    status.Check();
    attach->insertTag(&status, isc_spb_utf8_filename);
    if (!userName.isEmpty())
        attach->insertString(&status, isc_spb_user_name, userName.toUtf8().constData());
    if (!processName.isEmpty())
        attach->insertString(&status, isc_spb_process_name, processName.toUtf8().constData());
    // An embedded engine asks no password, and would keep the one it is given in its
    // service's own memory (Firebird 4 does, while the copy runs and after): it gets none.
    const bool embedded = NameTheFilesEngine(attach.get(), status, target, engineFile);
    // Last, so that no later item moves the block's bytes, leaving a copy behind.
    if (password && !embedded) {
        const TSegredo bytes = password();
        if (!bytes.Vazio())
            attach->insertString(&status, isc_spb_password, bytes.Bytes().data());
    }
    status.Check();

    TFbRef<IProvider> provider(FbMaster()->getDispatcher());
    TFbRef<IService> service(provider->attachServiceManager(&status, ServiceManagerName(target).toUtf8().constData(),
                                                            attach->getBufferLength(&status),
                                                            attach->getBuffer(&status)));
    WipeConnectionBlock(attach.get());
    status.Check();
    return service;
}

void Start(IService* service, const std::function<void(IXpbBuilder*, TFbStatus&)>& fill)
{
    TFbStatus status;
    TFbRef<IXpbBuilder> start(FbUtil()->getXpbBuilder(&status, IXpbBuilder::SPB_START, nullptr, 0));
    status.Check();
    fill(start.get(), status);
    status.Check();
    service->start(&status, start->getBufferLength(&status), start->getBuffer(&status));
    status.Check();
}

}  // namespace

void BackupDatabase(const TBackupRequest& request, const std::function<void(const QString& line)>& progress,
                    const TCancelamento* cancel)
{
    const QString processName = ProcessName();
    const TConnectionTarget target = ParseConnectionString(request.DatabaseName);
    TFbRef<IService> service = AttachManager(target, target.Path, request.UserName, request.Password, processName);
    Start(service.get(), [&](IXpbBuilder* start, TFbStatus& status) {
        start->insertTag(&status, isc_action_svc_backup);
        start->insertString(&status, isc_spb_dbname, target.Path.toUtf8().constData());
        start->insertString(&status, isc_spb_bkp_file, request.BackupFile.toUtf8().constData());
        start->insertTag(&status, isc_spb_verbose);
    });

    bool cancelled = false;
    for (TServiceLine line = ReadLine(service.get()); !line.Over; line = ReadLine(service.get())) {
        if (cancel && cancel->Pedido() && !cancelled) {
            cancelled = true;
            EndBackupConnection(request, processName);
        }
        if (!line.Text.isEmpty() && !cancelled)
            progress(line.Text);
    }
    TFbStatus status;
    service.End(status);
    if (cancelled)
        throw ECancelamento();
}

void CopyDatabasePages(const TBackupRequest& request, const std::function<void()>& tick, const TCancelamento* cancel)
{
    const TConnectionTarget target = ParseConnectionString(request.DatabaseName);
    TFbRef<IService> service = AttachManager(target, target.Path, request.UserName, request.Password);
    Start(service.get(), [&](IXpbBuilder* start, TFbStatus& status) {
        start->insertTag(&status, isc_action_svc_nbak);
        start->insertString(&status, isc_spb_dbname, target.Path.toUtf8().constData());
        start->insertString(&status, isc_spb_nbk_file, request.BackupFile.toUtf8().constData());
        start->insertInt(&status, isc_spb_nbk_level, 0);
    });

    // nbackup tells nothing while it copies but its times at the end; a failure comes as
    // the query's error.
    bool cancelled = false;
    for (TServiceLine line = ReadLine(service.get()); !line.Over; line = ReadLine(service.get())) {
        if (tick)
            tick();
        if (cancel && cancel->Pedido()) {
            cancelled = true;
            if (!target.Server.isEmpty())
                break;
        }
    }
    TFbStatus status;
    service.End(status);
    if (cancelled)
        throw ECancelamento();
}

void RestoreDatabasePages(const QString& serverOrEmpty, const QStringList& copies, const QString& database,
                          const QString& userName, const TLeSenha& password)
{
    const TConnectionTarget target{serverOrEmpty, database};
    TFbRef<IService> service = AttachManager(target, copies.value(0), userName, password);
    Start(service.get(), [&](IXpbBuilder* start, TFbStatus& status) {
        start->insertTag(&status, isc_action_svc_nrest);
        start->insertString(&status, isc_spb_dbname, database.toUtf8().constData());
        for (const QString& copy : copies)
            start->insertString(&status, isc_spb_nbk_file, copy.toUtf8().constData());
    });
    while (!ReadLine(service.get()).Over) {
    }
    TFbStatus status;
    service.End(status);
}
