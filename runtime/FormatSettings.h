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
