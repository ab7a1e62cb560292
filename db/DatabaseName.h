#pragma once

#include <QString>

// Whether a database name reaches its database through a server: "host:path", with a host
// name of two characters or more (so that "C:\..." stays a Windows drive), an IPv4 or a
// bracketed IPv6 address, and maybe "/port" or "/service" after the host, as Firebird
// reads it. Anything else is a file the embedded engine opens.
bool IsServerDatabaseName(const QString& name);
