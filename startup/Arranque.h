#pragma once

#include <QStringList>

#include "controllers/CopiaSeguranca.h"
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
    // The window's kind of safety copy: [Copia] TipoCopia, "nbackup" (the default) or "gbak".
    TTipoCopia Copia = TTipoCopia::Rapida;
    QStringList Avisos;
};

// Reads them from the settings file at Arquivo (creating it when missing), the environment
// and the system's keyring. Usuario, when given, is the user instead of the settings' one.
// The password: ISC_PASSWORD, as Firebird's tools take it; else the one the keyring keeps
// for the user; else Senha in the file; read again from there at each connection.
TConfiguracoes LeConfiguracoes(const QString& Arquivo, const QString& Usuario = QString());
// The same from SettingsFilePath().
TConfiguracoes LeConfiguracoes();
