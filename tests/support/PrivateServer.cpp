#include "support/PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kInstallRoot = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const char* const kSecurityDatabase = "/var/lib/firebird/3.0/system/security3.fdb";
const char* const kConfig = "/etc/firebird/3.0/firebird.conf";

bool PortAnswers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// A port no other test program of this run picks at the same time.
int FreePort()
{
    for (int port = 31000 + (getpid() % 2000) * 7; port < 65000; port += 13)
        if (!PortAnswers(port))
            return port;
    throw std::runtime_error("no free port for a private Firebird server");
}

} // namespace

TPrivateServer::TPrivateServer() : FRoot(QDir::tempPath() + QStringLiteral("/cd-fbserver-XXXXXX")), FPort(FreePort())
{
    const QString root = FRoot.path();
    for (const char* entry : {"firebird.msg", "lib", "plugins", "UDF", "plugins.conf"})
        QFile::link(QStringLiteral("%1/%2").arg(QLatin1String(kInstallRoot), QLatin1String(entry)),
                    root + QLatin1Char('/') + QLatin1String(entry));
    // The character-set module is found only as a real folder beside the configuration.
    const QDir intl(QStringLiteral("%1/intl").arg(QLatin1String(kInstallRoot)));
    QDir(root).mkdir(QStringLiteral("intl"));
    for (const QString& file : intl.entryList(QDir::Files))
        QFile::copy(intl.filePath(file), root + QStringLiteral("/intl/") + file);
    if (!QFile::copy(QLatin1String(kSecurityDatabase), root + QStringLiteral("/security3.fdb")))
        throw std::runtime_error("cannot copy Firebird's security database (run the tests as root)");
    QFile source{QString::fromLatin1(kConfig)};
    QFile config(root + QStringLiteral("/firebird.conf"));
    if (!source.open(QIODevice::ReadOnly) || !config.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the private server's configuration");
    config.write(source.readAll());
    config.write(QStringLiteral("\nRemoteServicePort = %1\nSecurityDatabase = %2/security3.fdb\n")
                     .arg(FPort)
                     .arg(root)
                     .toUtf8());
    config.close();
    QFile aliases(root + QStringLiteral("/databases.conf"));
    aliases.open(QIODevice::WriteOnly);
    aliases.write(QStringLiteral("security.db = %1/security3.fdb\n").arg(root).toUtf8());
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
    FProcess.setProcessEnvironment(env);
    FProcess.setProgram(QStringLiteral("/usr/sbin/firebird"));
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start();
    if (!FProcess.waitForStarted(5000))
        throw std::runtime_error("the private Firebird server did not start");
    for (int i = 0; i < 100; ++i) {
        if (PortAnswers(FPort))
            return;
        QThread::msleep(50);
    }
    throw std::runtime_error("the private Firebird server did not open its port");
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
