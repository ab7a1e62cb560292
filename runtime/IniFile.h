#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "runtime/Segredo.h"

// The settings file's values by "section/key", both in lower case; a missing file reads
// as empty. Our own reading rather than QSettings', which cuts a value at ";" and treats
// backslashes and quotes specially: a password may hold any of them. A value is the text
// after the first "=", blanks around it removed. The password ("Senha", in any section) is
// left out: only ReadIniSecret reads it, for the call that needs it.
QHash<QString, QString> ReadIniFile(const QString& path);
// The value of the secret key ("section/key", lower case), empty when missing.
TSegredo ReadIniSecret(const QString& path, const QString& key);

// One change of the settings file: the key's new value, or without one, its line removed.
struct TIniChange {
    QString Section;
    QString Key;
    std::optional<QString> Value;
};

// Changes values of the settings file in one write, leaving every other line as it was,
// comments included: the key's line in its section is replaced (or removed), or added at
// the section's end, or the section is added at the file's end. The file is left readable
// and writable by its owner only, since it may hold the password. Raises Exception when
// the file cannot be written; it is then as it was.
void WriteIniValues(const QString& path, const std::vector<TIniChange>& changes);
void WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value);
