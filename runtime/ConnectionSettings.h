#pragma once

#include <QString>
#include <QStringList>

#include "runtime/Segredo.h"

class QProcessEnvironment;

// How the tool connects to the Orvanta database.
struct TConnectionSettings {
    QString UserName = QStringLiteral("SYSDBA");
    TLeSenha Password;                            // no built-in value
    QString Charset = QStringLiteral("WIN1252");  // what the stores' Windows clients write
    // Seconds a run waits for a row another program holds (a till left open) before it
    // gives up; 0 waits as long as that program keeps it.
    int LockTimeout = 20;
};

struct TSettingsLoad {
    TConnectionSettings Settings;
    QStringList Warnings;  // for the user; never carries the password
};

// corrige-detalhes/corrige-detalhes.ini in the user's configuration folder, whatever the
// name of the program that asks (the window and the command line share it).
QString SettingsFilePath();

// Reads the INI file at path. A missing file is created with the defaults, readable and
// writable by its owner only; an existing file that others may read is used but warned
// about, since it may hold the password. ISC_USER and ISC_PASSWORD, which Firebird's own
// tools honour, override the file when set. The password is not read here: Password reads
// ISC_PASSWORD, else the file's, each time it is asked.
TSettingsLoad LoadConnectionSettings(const QString& path, const QProcessEnvironment& env);
