#pragma once

#include <QString>
#include <QStringList>

class TIBDatabase;

// Splits a script into statements: ";" ends one unless SET TERM chose another
// terminator; comments and quoted texts are respected.
QStringList SplitSqlScript(const QString& script);

// Runs every statement of the script in the connection's default transaction and commits
// after each data-definition statement, so that later statements see the new objects.
void RunSqlScript(TIBDatabase& db, const QString& script);

// Creates a new database file (or host:path) with the connection's parameters and the
// given SQL dialect and default character set, and leaves it connected. Scratch databases
// (tests, benchmarks) may skip the synchronous writes a store's database keeps.
void CreateDatabase(TIBDatabase& db, int dialect, const QString& defaultCharset, bool forcedWrites = true);
