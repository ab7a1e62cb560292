#include "db/ConnectionString.h"

TConnectionTarget ParseConnectionString(const QString& databaseName)
{
    const int colon = databaseName.indexOf(QLatin1Char(':'));
    const bool startsAsPath = databaseName.startsWith(QLatin1Char('/')) || databaseName.startsWith(QLatin1Char('\\'));
    if (colon < 2 || startsAsPath)
        return {QString(), databaseName};
    return {databaseName.left(colon), databaseName.mid(colon + 1)};
}

QString ServiceManagerName(const TConnectionTarget& target)
{
    const QString manager = QStringLiteral("service_mgr");
    return target.Server.isEmpty() ? manager : target.Server + QLatin1Char(':') + manager;
}
