#pragma once

#include <QHash>
#include <QString>

// The settings file's values by "section/key", both in lower case; a missing file reads
// as empty. Our own reading rather than QSettings', which cuts a value at ";" and treats
// backslashes and quotes specially: a password may hold any of them. A value is the text
// after the first "=", blanks around it removed.
QHash<QString, QString> ReadIniFile(const QString& path);

// Sets one value of the settings file, leaving every other line as it was: the key's line
// in its section is replaced, or added at the section's end, or the section is added at
// the file's end. A new file is readable and writable by its owner only; an existing one
// keeps its permissions. Raises Exception when the file cannot be written.
void WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value);
