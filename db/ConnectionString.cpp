/*
 * Splits a database name into server and path, and builds the matching services manager name.
 */
#include "db/ConnectionString.h"

#include <QRegularExpression>

TConnectionTarget ParseConnectionString(const QString& databaseName)
{
    // The host needs two characters, so "C:\a.fdb" stays a file, while "srv/3051:/d/a.fdb" splits
    // into "srv/3051" and "/d/a.fdb".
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
