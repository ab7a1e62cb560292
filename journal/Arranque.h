#pragma once

#include <QStringList>

#include "journal/ConfiguracaoDiario.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/QtTranslations.h"

// What the window and the command line set up first, for as long as they run: the number
// and date conventions of the system's locale and Qt's own texts in its language. The
// application object must exist.
class TArranque {
public:
    TArranque();

private:
    TQtTranslations FTraducoes;
};

// The settings file's connection and journal settings, and what the user is to be warned
// of about them, the connection's first.
struct TConfiguracoes {
    TConnectionSettings Conexao;
    TConfiguracaoDiario Diario;
    QStringList Avisos;
};

// Reads them from SettingsFilePath() (creating it when missing) and the environment.
TConfiguracoes FLeConfiguracoes();
