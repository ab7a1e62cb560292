#pragma once

#include <QString>
#include <QStringList>

// Where the journal of the runs is kept, and whether it is kept at all: section [Diario]
// of the settings file, keys Diario (0 turns the journal off) and JournalDir (its folder).
struct TConfiguracaoDiario {
    bool Ativo = true;
    QString Pasta;
};

// corrige-detalhes in the user's data folder (~/.local/share on Linux, %LOCALAPPDATA% on
// Windows), whatever the name of the program that asks: the window and the command line
// keep one journal.
QString PastaPadraoDiario();

// Reads the settings file; a value that means nothing is warned about and the default
// (the journal kept) holds. A relative JournalDir is taken from the settings file's folder.
TConfiguracaoDiario LeConfiguracaoDiario(const QString& ArquivoConfiguracoes, QStringList& Avisos);
