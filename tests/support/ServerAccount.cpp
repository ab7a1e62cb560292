/*
 * Works out which Firebird server to use and how to log in to it. OtherServer chooses between the
 * CD_SERVER_ variables and Debian's configuration files, while ISC_USER and ISC_PASSWORD win in
 * both cases. Nothing is cached: each call reads the environment or the files again.
 */
#include "tests/support/ServerAccount.h"

#include <QDir>
#include <QFile>
#include <QVersionNumber>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kConfigFolder = "/etc/firebird";

// The value of `key` in a file of "KEY = VALUE" lines, without surrounding quotes.
QString ConfigValue(const QString& path, const QString& key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Only the first equals sign splits the line, so a value may contain others: KEY="a=b"
        // gives a=b. A commented line such as "#KEY = 1" has the key "#KEY" and is passed over.
        const int equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != key.toUtf8())
            continue;
        QByteArray v = line.mid(equals + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return QString::fromUtf8(v);
    }
    return QString();
}

}  // namespace

QString InstalledSeries()
{
    QString series;
    // Series are compared as version numbers, since as text "10.0" would sort before "9.0". The
    // highest one that has a password file wins.
    for (const QString& folder : QDir(QLatin1String(kConfigFolder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(QStringLiteral("%1/%2/SYSDBA.password").arg(QLatin1String(kConfigFolder), folder))
            && (series.isEmpty() || QVersionNumber::fromString(folder) > QVersionNumber::fromString(series)))
            series = folder;
    return series.isEmpty() ? QStringLiteral("3.0") : series;
}

QString ServerSeries()
{
    return OtherServer() ? qEnvironmentVariable("CD_SERVER_SERIES") : InstalledSeries();
}

bool OtherServer()
{
    return qEnvironmentVariableIsSet("CD_SERVER_PORT");
}

QString ServerHost()
{
    return OtherServer() ? QStringLiteral("localhost/%1").arg(ServerPort()) : QStringLiteral("localhost");
}

int ServerPort()
{
    if (OtherServer())
        return qEnvironmentVariableIntValue("CD_SERVER_PORT");
    // Debian gives each series a port of its own (3050 for 3.0, 3051 for 4.0) there.
    const QString port =
        ConfigValue(QStringLiteral("%1/%2/service-port.conf").arg(QLatin1String(kConfigFolder), InstalledSeries()),
                    QStringLiteral("RemoteServicePort"));
    // A missing file or key gives an empty text, and then Firebird's standard port is taken.
    return port.isEmpty() ? 3050 : port.toInt();
}

bool LocalPortAnswers(int port)
{
    addrinfo hints{};
    // Asks for IPv4 and IPv6 addresses alike; the loop tries them in turn until one accepts.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo("localhost", QByteArray::number(port).constData(), &hints, &found) != 0)
        return false;
    bool answers = false;
    for (const addrinfo* a = found; a != nullptr && !answers; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        // The system may lack this address family, and the next address can still answer.
        if (fd < 0)
            continue;
        answers = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return answers;
}

QString ServerUser()
{
    return qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
}

QString ServerPassword()
{
    // Being set is enough: an empty ISC_PASSWORD is returned as it is, with no fallback.
    if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        return qEnvironmentVariable("ISC_PASSWORD");
    if (OtherServer())
        return qEnvironmentVariable("CD_SERVER_PASSWORD");
    // A password file that cannot be opened gives an empty password here, not an error.
    return ConfigValue(QStringLiteral("%1/%2/SYSDBA.password").arg(QLatin1String(kConfigFolder), InstalledSeries()),
                       QStringLiteral("ISC_PASSWORD"));
}
