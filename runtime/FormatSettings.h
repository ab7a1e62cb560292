#pragma once

#include <QChar>
#include <QString>

class QLocale;

// The process-wide number and date conventions every conversion follows by default.
struct TFormatSettings {
    QChar DecimalSeparator = QLatin1Char('.');
    QChar DateSeparator = QLatin1Char('/');
    // Letters d, m, y as in "dd/mm/yyyy"; "/" stands for DateSeparator.
    QString ShortDatePattern = QStringLiteral("dd/mm/yyyy");
};

// The settings in force; tests and start-up may change them.
TFormatSettings& FormatSettings();

// Settings read from the running locale (QLocale::system()).
TFormatSettings FormatSettingsFromLocale();

// Settings read from a locale.
TFormatSettings FormatSettingsOf(const QLocale& locale);

// Brazilian conventions: decimal comma, "/" date separator, "dd/mm/yyyy".
TFormatSettings BrazilianFormatSettings();

// The number and date conventions the tool runs with: the running locale's, except that a
// locale whose decimal separator is not the comma gives way to the Brazilian conventions.
// The fields only let a comma be typed as decimal mark, so under such a locale (C or
// English, common on Linux) no typed rate could ever be converted.
TFormatSettings StartupFormatSettings(const TFormatSettings& fromLocale);

// The language of Qt's own texts (dialog labels and buttons): the running locale's, or
// Brazilian Portuguese where its conventions give way to the Brazilian ones.
QLocale StartupLanguage(const QLocale& running);

// Restores the settings in force on scope exit (for tests).
class TFormatSettingsGuard {
public:
    TFormatSettingsGuard() : FSaved(FormatSettings()) {}
    ~TFormatSettingsGuard() { FormatSettings() = FSaved; }
    TFormatSettingsGuard(const TFormatSettingsGuard&) = delete;
    TFormatSettingsGuard& operator=(const TFormatSettingsGuard&) = delete;

private:
    TFormatSettings FSaved;
};
