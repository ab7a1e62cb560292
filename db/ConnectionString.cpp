/*
 * Splits a database name into server and path with one pattern, and from that split derives the
 * services manager's name and the reason, if any, to refuse the name before it is opened.
 */
#include "db/ConnectionString.h"

#include <QRegularExpression>

#include "runtime/PathChecks.h"

TConnectionTarget ParseConnectionString(const QString& databaseName)
{
    // The host takes at least two characters, so C:\x.FB stays a file; srv/3050:/data/a.fb gives
    // the server srv/3050 and the path /data/a.fb.
    static const QRegularExpression server(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9][A-Za-z0-9._-]+)(/[A-Za-z0-9_-]+)?:(.+)$"));
    const QRegularExpressionMatch match = server.match(databaseName);
    if (!match.hasMatch())
        return {QString(), databaseName};
    return {match.captured(1) + match.captured(2), match.captured(3)};
}

QString ServiceManagerName(const TConnectionTarget& target)
{
    const QString manager = QStringLiteral("service_mgr");
    return target.Server.isEmpty() ? manager : target.Server + QLatin1Char(':') + manager;
}

QString RefusedDatabaseName(const QString& databaseName)
{
    const TConnectionTarget target = ParseConnectionString(databaseName);
    // The checks below concern names this machine resolves itself, so a name with a server skips
    // them.
    if (!target.Server.isEmpty())
        return QString();
#if !defined(Q_OS_WIN)
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]):"));
    const QRegularExpressionMatch match = drive.match(databaseName);
    if (match.hasMatch())
        return QStringLiteral("%1 é um caminho do Windows (a unidade %2:), que este computador não tem; um banco "
                              "num servidor Windows se abre na forma servidor:%1.")
            .arg(databaseName, match.captured(1));
#endif
    const QString reason = UnresolvablePathReason(databaseName);
    return reason.isEmpty() ? reason : reason.at(0).toUpper() + reason.mid(1) + QLatin1Char('.');
}
