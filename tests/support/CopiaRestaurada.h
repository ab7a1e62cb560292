#pragma once

#include <QString>

// A safety copy put back as the technician's guide says: a .nbk by "nbackup -R" on this
// machine, through the server's services manager (nbackup's restore) when a server is
// named; any other copy through gbak. The database must not exist. Output holds what failed.
bool RestoreCopy(const QString& server, const QString& copy, const QString& database, QString& output);

// Every row of every table of the database (a file, or through the local server, the
// tests' account), as text sorted the same way whatever the rows' places in the file: what
// a restore must give back.
QString EveryTable(const QString& database);
