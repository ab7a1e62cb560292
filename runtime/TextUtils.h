#pragma once

#include <QString>

// Text helpers with the platform's exact rules: positions count UTF-16 units from 1,
// trimming drops codes <= 32, casing touches only a-z / A-Z.
QString Trim(const QString& s);
// Without the trailing blanks (U+0020 only) with which a CHAR(n) column fills its value.
QString TrimPadding(const QString& s);
QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
// Copy(s, index, count): count units from 1-based index; out-of-range parts are empty
// (an index below 1 counts from the first unit, as the platform does).
QString Copy(const QString& s, int index, int count);
// First n units (whole text when shorter; empty when n <= 0); a surrogate pair the cut
// would split is left out whole, so the result may be one unit shorter.
QString LeftStr(const QString& s, int n);
// Last n units, under the same rules as LeftStr.
QString RightStr(const QString& s, int n);
