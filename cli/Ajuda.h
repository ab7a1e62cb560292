#pragma once

#include <QString>

// What --help prints: the usage lines, the commands and the options, from the one table
// the parser reads (cli/TabelaOpcoes.h), then the keys and the exit statuses.
QString TextoAjuda(const QString& Programa);
