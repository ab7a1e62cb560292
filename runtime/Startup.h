#pragma once

#include <QLocale>

#include "runtime/FormatSettings.h"

// The number and date conventions the tool runs with: the running locale's, except that a
// locale whose decimal separator is not the comma gives way to the Brazilian conventions.
// The fields only let a comma be typed as decimal mark, so under such a locale (C or
// English, common on Linux) no typed rate could ever be converted.
TFormatSettings StartupFormatSettings(const TFormatSettings& fromLocale);

// The language of Qt's own texts (dialog labels and buttons): the running locale's, or
// Brazilian Portuguese where its conventions give way to the Brazilian ones.
QLocale StartupLanguage(const QLocale& running);
