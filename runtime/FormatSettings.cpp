/*
 * Derives the decimal mark, date separator and order of date fields from a QLocale, and holds the
 * process-wide copy of them. FormatSettings fills that copy from the system locale on its first
 * call and returns a reference, so a change made through it is seen by later readers. The two
 * start-up functions choose by the same test, the decimal comma, so that number conventions and
 * language agree for the same locale.
 */
#include "runtime/FormatSettings.h"

#include <QLocale>

#include <algorithm>
#include <iterator>

namespace {

// The separator is the first mark other than a letter, blank or quote that follows a field of
// the locale's short date format ("dd/MM/yyyy" -> '/', "yyyy-MM-dd" -> '-', "d. M. yy" -> '.').
QChar DateSeparatorOf(const QString& format)
{
    for (qsizetype i = 1; i < format.size(); ++i) {
        const QChar c = format.at(i);
        const QChar before = format.at(i - 1);
        const bool afterField = before == QLatin1Char('d') || before == QLatin1Char('M') || before == QLatin1Char('y');
        if (afterField && !c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    return QLatin1Char('/');
}

// Day, month and year fields in the locale's order, each in its full-width form.
QString ShortDatePatternOf(const QString& format)
{
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    const qsizetype year = format.indexOf(QLatin1Char('y'));
    // Without all three fields there is no order to follow, so day, month, year is used.
    if (day < 0 || month < 0 || year < 0)
        return QStringLiteral("dd/mm/yyyy");

    struct Field {
        qsizetype at;
        const char* text;
    };
    // Sorting by position gives the order: "M/d/yy" has month at 0, day at 2 and year at 4, hence
    // "mm/dd/yyyy". The "/" written here is a placeholder for DateSeparator.
    Field fields[] = {{day, "dd"}, {month, "mm"}, {year, "yyyy"}};
    std::sort(std::begin(fields), std::end(fields), [](const Field& a, const Field& b) { return a.at < b.at; });
    return QLatin1String(fields[0].text) + QLatin1Char('/') + QLatin1String(fields[1].text) + QLatin1Char('/')
           + QLatin1String(fields[2].text);
}

}  // namespace

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings = FormatSettingsFromLocale();
    return settings;
}

TFormatSettings FormatSettingsFromLocale()
{
    return FormatSettingsOf(QLocale::system());
}

TFormatSettings FormatSettingsOf(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);

    TFormatSettings fs;
    const QString point = locale.decimalPoint();
    // The field holds one QChar; a longer mark leaves the default "." in place.
    if (point.size() == 1)
        fs.DecimalSeparator = point.at(0);
    fs.DateSeparator = DateSeparatorOf(format);
    fs.ShortDatePattern = ShortDatePatternOf(format);
    return fs;
}

TFormatSettings BrazilianFormatSettings()
{
    TFormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(',');
    fs.DateSeparator = QLatin1Char('/');
    fs.ShortDatePattern = QStringLiteral("dd/mm/yyyy");
    return fs;
}

namespace {

bool GivesWayToBrazilian(const TFormatSettings& fromLocale)
{
    return fromLocale.DecimalSeparator != QLatin1Char(',');
}

}  // namespace

TFormatSettings StartupFormatSettings(const TFormatSettings& fromLocale)
{
    // The whole set is replaced, not just the decimal mark, so a month-first locale with a decimal
    // point also becomes day-first.
    return GivesWayToBrazilian(fromLocale) ? BrazilianFormatSettings() : fromLocale;
}

QLocale StartupLanguage(const QLocale& running)
{
    return GivesWayToBrazilian(FormatSettingsOf(running)) ? QLocale(QLocale::Portuguese, QLocale::Brazil) : running;
}
