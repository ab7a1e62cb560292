#pragma once

#include <QString>

class TIBDatabase;
struct TOpcoes;

// Before the database is opened: true, after the reasons on standard error, when a value
// the run will read cannot be written, or a code is not in its official table and
// --allow-unlisted-codes was not given.
bool ValoresRecusados(const TOpcoes& Opcoes);

// Once it is open, before any backup or write: false, after the reason on standard error,
// when the database takes no writes; else the summary of what the run will do goes to
// standard error and the answer is true. Copia: where the backup goes (empty when none
// is taken; with nothing to write, or a dry run, none is).
bool PreparaCorrecao(const TOpcoes& Opcoes, TIBDatabase& Banco, QString& Copia);
