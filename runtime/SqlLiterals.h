#pragma once

#include <QString>
#include <cstdint>

// SQL literal forms used wherever a value is embedded in statement text.
QString QuotedStr(const QString& s);  // 'text' with inner quotes doubled
QString SqlNumber(double v);          // FloatToStr, then every "," made "."
// The number literal of a column's value. NaN and the infinities have none: EConvertError
// naming the column, rather than a bare NAN or INF token in the statement.
QString SqlNumber(double v, const QString& column);
QString SqlInteger(int64_t v);  // decimal digits, minus sign when negative
