/*
 * Keeps locale settings that use a decimal comma; otherwise returns the Brazilian ones.
 */
#include "app/Startup.h"

TFormatSettings StartupFormatSettings(const TFormatSettings& fromLocale)
{
    if (fromLocale.DecimalSeparator == QLatin1Char(','))
        return fromLocale;
    return BrazilianFormatSettings();
}
