#include "support/PrivateServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "support/ServerAccount.h"

namespace {

// The server's files: Debian's of its series ("3.0", "4.0"), or those of another server's
// tree (CD_SERVER_ROOT, with its SYSDBA's password made for the run).
QString InstallRoot()
{
    return OtherServer() ? qEnvironmentVariable("CD_SERVER_ROOT")
                         : QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/") + InstalledSeries();
}

// A 2.5 server knows no include in its configuration and no security database setting:
// it finds its security database beside its configuration.
bool Before3()
{
    return OtherServer() && ServerSeries().section(QLatin1Char('.'), 0, 0).toInt() < 3;
}

QString SecurityDatabase()
{
    const QString major = ServerSeries().section(QLatin1Char('.'), 0, 0);
    if (OtherServer())
        return QStringLiteral("%1/security%2.fdb").arg(InstallRoot(), major);
    return QStringLiteral("/var/lib/firebird/%1/system/security%2.fdb").arg(InstalledSeries(), major);
}

// The server program itself: from Debian 13 on, /usr/sbin/firebird is a script that sets
// FIREBIRD to the packaged configuration, which would hide the private one.
QString ServerProgram()
{
    if (OtherServer())
        return InstallRoot() + (Before3() ? QStringLiteral("/bin/fbserver") : QStringLiteral("/bin/firebird"));
    const QString own = QStringLiteral("/usr/lib/firebird/%1/bin/firebird").arg(InstalledSeries());
    return QFile::exists(own) ? own : QStringLiteral("/usr/sbin/firebird");
}

// The first port the system hands out to outgoing connections: a private server's port
// lies below it, or a test's own client connection may take the port while a killed
// server waits to be started again, and the server then cannot bind it.
int FirstEphemeralPort()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        bool read = false;
        const int first =
            QString::fromLatin1(range.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&read);
        if (read && first > 20000)
            return first;
    }
    return 32768;
}

// A port no other test program of this run picks at the same time.
int FreePort()
{
    const int first = 20000;
    const int span = FirstEphemeralPort() - first;
    for (int tried = 0, port = first + (getpid() * 7) % span; tried < span / 13;
         ++tried, port = first + (port - first + 13) % span)
        if (!LocalPortAnswers(port))
            return port;
    throw std::runtime_error("no free port for a private Firebird server");
}

}  // namespace

TPrivateServer::TPrivateServer() : FRoot(QDir::tempPath() + QStringLiteral("/cd-fbserver-XXXXXX")), FPort(FreePort())
{
    const QString root = FRoot.path();
    const QString installRoot = InstallRoot();
    for (const char* entry : {"firebird.msg", "lib", "plugins", "UDF"})
        QFile::link(QStringLiteral("%1/%2").arg(installRoot, QLatin1String(entry)),
                    root + QLatin1Char('/') + QLatin1String(entry));
    // Firebird 4 loads no plugin through a link (it compares the path it asked for with the
    // file it got), so each is named by its real file; the package's list follows, its
    // plugins' folder written out for the same reason.
    QFile plugins(root + QStringLiteral("/plugins.conf"));
    if (!plugins.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the private server's plugin list");
    const QDir pluginFolder(installRoot + QStringLiteral("/plugins"));
    for (const QString& file : pluginFolder.entryList({QStringLiteral("lib*.so")}, QDir::Files))
        plugins.write(QStringLiteral("Plugin = %1 {\n\tModule = %2\n}\n")
                          .arg(file.mid(3, file.size() - 6), pluginFolder.filePath(file))
                          .toUtf8());
    QFile packaged(installRoot + QStringLiteral("/plugins.conf"));
    if (packaged.open(QIODevice::ReadOnly))
        plugins.write(
            packaged.readAll().replace("$(dir_plugins)", QFileInfo(pluginFolder.path()).canonicalFilePath().toUtf8()));
    plugins.close();
    // The character-set module is found only as a real folder beside the configuration.
    const QDir intl(installRoot + QStringLiteral("/intl"));
    QDir(root).mkdir(QStringLiteral("intl"));
    for (const QString& file : intl.entryList(QDir::Files))
        QFile::copy(intl.filePath(file), root + QStringLiteral("/intl/") + file);
    const QString security = root + QLatin1Char('/') + QFileInfo(SecurityDatabase()).fileName();
    if (!QFile::copy(SecurityDatabase(), security))
        throw std::runtime_error("cannot copy Firebird's security database (run the tests as root)");
    QFile config(root + QStringLiteral("/firebird.conf"));
    if (!config.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the private server's configuration");
    config.write(QStringLiteral("RemoteServicePort = %1\n").arg(FPort).toUtf8());
    if (Before3()) {
        // A 2.5 server ends at once, with status 0 and its reason only in the system log, at
        // a line without a value (an include), and of a parameter given twice it takes the
        // last value: its tree's own configuration follows, copied but for the port.
        QFile own(installRoot + QStringLiteral("/firebird.conf"));
        if (!own.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the Firebird server's configuration");
        while (!own.atEnd()) {
            const QByteArray line = own.readLine();
            const QString key = QString::fromLatin1(line).section(QLatin1Char('='), 0, 0).trimmed();
            if (key.compare(QLatin1String("RemoteServicePort"), Qt::CaseInsensitive) != 0)
                config.write(line);
        }
    } else {
        // The first value of a parameter holds, so this server's come first; the package's
        // configuration is included, not copied, as it includes files beside itself (the
        // series' port on Debian 13).
        config.write(QStringLiteral("SecurityDatabase = %1\ninclude /etc/firebird/%2/firebird.conf\n")
                         .arg(security, InstalledSeries())
                         .toUtf8());
    }
    config.close();
    QFile aliases(root + QStringLiteral("/databases.conf"));
    aliases.open(QIODevice::WriteOnly);
    aliases.write(QStringLiteral("security.db = %1\n").arg(security).toUtf8());
    QDir(root).mkdir(QStringLiteral("lock"));
    Start();
}

TPrivateServer::~TPrivateServer()
{
    Kill();
}

void TPrivateServer::Start()
{
    if (Running())
        return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), FRoot.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), FRoot.path() + QStringLiteral("/lock"));
    if (OtherServer())
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), InstallRoot() + QStringLiteral("/lib"));
    FProcess.setProcessEnvironment(env);
    FProcess.setProgram(ServerProgram());
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.setStandardInputFile(QProcess::nullDevice());
    FProcess.start();
    if (!FProcess.waitForStarted(5000))
        throw std::runtime_error("the private Firebird server did not start");
    // The tests run while the sanitizer build compiles, so a start can take several
    // seconds; a server that exits (a port taken, a bad configuration) is said at once.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (LocalPortAnswers(FPort))
            return;
        if (FProcess.waitForFinished(50))
            throw std::runtime_error(FProcess.exitStatus() == QProcess::CrashExit
                                         ? std::string("the private Firebird server crashed before opening its port")
                                         : "the private Firebird server exited with status "
                                               + std::to_string(FProcess.exitCode()) + " before opening its port");
    }
    Kill();
    throw std::runtime_error("the private Firebird server did not open its port within a minute");
}

void TPrivateServer::Kill()
{
    if (!Running())
        return;
    ::kill(static_cast<pid_t>(FProcess.processId()), SIGKILL);
    FProcess.waitForFinished(5000);
}

QString TPrivateServer::ConnectionString(const QString& path) const
{
    return QStringLiteral("localhost/%1:%2").arg(FPort).arg(path);
}
