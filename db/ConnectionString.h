#pragma once

#include <QString>

// A database name as Firebird reads it: "server:path" goes through that server (a host
// name of two characters or more, an IPv4 or a bracketed IPv6 address, maybe "/port" or
// "/service" after it); anything else is a file the embedded engine opens. A single letter
// before the colon is a Windows drive, and a name that starts with a slash is a file,
// whatever colons it holds.
struct TConnectionTarget {
    QString Server;  // empty for the embedded engine
    QString Path;    // the file, as the server (or this process) sees it
};

TConnectionTarget ParseConnectionString(const QString& databaseName);

// The name of the services manager that reaches the same database: the server's or
// the embedded engine's.
QString ServiceManagerName(const TConnectionTarget& target);

// Why the client library must not be given this name, or empty. A local file the system
// cannot resolve (see UnresolvablePathReason) would crash its expansion of the name; off
// Windows, a Windows path ("C:\x.FB") would reach it as the server "C", a name lookup on
// the network. A sentence of its own, as the engine's texts are.
QString RefusedDatabaseName(const QString& databaseName);
