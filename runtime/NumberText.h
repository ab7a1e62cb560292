#pragma once

#include <QString>
#include <cstdint>

#include "runtime/FormatSettings.h"

// Text to number, as the platform converts typed text. Leading and trailing blanks are
// allowed; the decimal separator is the settings' one; an exponent (E/e) is allowed.
// Failure raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(const QString& s, const TFormatSettings& fs = FormatSettings());
bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs = FormatSettings());

// Decimal 32-bit integer, optional sign, leading blanks allowed.
// Failure raises EConvertError "''<text>'' is not a valid integer value".
int32_t StrToInt(const QString& s);
int64_t StrToInt64(const QString& s);

QString IntToStr(int64_t v);

// General format, 15 significant digits, the settings' decimal separator, no thousands
// separator: fixed while there are at most 15 integer digits and |v| >= 0.00001, else
// exponent form (1E20, 1.5E-7); trailing zeros dropped.
QString FloatToStr(double v, const TFormatSettings& fs = FormatSettings());
