#pragma once

#include <QString>

// Whether a database name reaches its database through a server, as ParseConnectionString
// reads it; anything else is a file the embedded engine opens.
bool IsServerDatabaseName(const QString& name);
