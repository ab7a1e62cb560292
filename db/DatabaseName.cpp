#include "db/DatabaseName.h"

#include <QRegularExpression>

bool IsServerDatabaseName(const QString& name)
{
    static const QRegularExpression server(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9][A-Za-z0-9._-]+)(/[A-Za-z0-9_-]+)?:.+$"));
    return server.match(name).hasMatch();
}
