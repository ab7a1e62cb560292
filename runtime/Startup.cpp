/*
 * Picks the number formats and Qt's language by one shared test, so both choices agree.
 */
#include "runtime/Startup.h"

namespace {

bool GivesWayToBrazilian(const TFormatSettings& fromLocale)
{
    // Only the decimal separator counts: a locale with a comma is kept.
    return fromLocale.DecimalSeparator != QLatin1Char(',');
}

}  // namespace

TFormatSettings StartupFormatSettings(const TFormatSettings& fromLocale)
{
    return GivesWayToBrazilian(fromLocale) ? BrazilianFormatSettings() : fromLocale;
}

QLocale StartupLanguage(const QLocale& running)
{
    return GivesWayToBrazilian(FormatSettingsOf(running)) ? QLocale(QLocale::Portuguese, QLocale::Brazil) : running;
}
