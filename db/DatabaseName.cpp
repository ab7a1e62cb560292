/*
 * Recognizes a server name by the server part ParseConnectionString finds.
 */
#include "db/DatabaseName.h"

#include "db/ConnectionString.h"

bool IsServerDatabaseName(const QString& name)
{
    return !ParseConnectionString(name).Server.isEmpty();
}
