#pragma once

#include <QHash>
#include <QString>

// The settings file's values by "section/key", both in lower case; a missing file reads
// as empty. Our own reading rather than QSettings', which cuts a value at ";" and treats
// backslashes and quotes specially: a password may hold any of them. A value is the text
// after the first "=", blanks around it removed.
QHash<QString, QString> ReadIniFile(const QString& path);
