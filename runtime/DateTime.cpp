/*
 * Converts between calendar dates and day counts held in a double, and writes day counts as text.
 * The encoders check their fields and raise EConvertError; DateOf instead answers an invalid
 * QDate, which FormatDateTime turns into that error. DateToStr and SqlDate both go through
 * FormatDateTime, so its range check covers them too.
 */
#include "runtime/DateTime.h"

#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "runtime/SqlLiterals.h"

#include <cmath>

namespace {

constexpr double MillisecondsPerDay = 86400000.0;

QDate Epoch()
{
    return QDate(1899, 12, 30);
}

QString Padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QChar Lower(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() - 'A' + 'a') : c;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (year < 100 || year > 9999 || !date.isValid())
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return TDateTime(Epoch().daysTo(date));
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const TDateTime date = EncodeDate(year, month, day);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    const double time = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / MillisecondsPerDay;
    // Before the epoch the time of day still counts forward from midnight: -1.25 is
    // 29 December 1899 at 06:00.
    return date < 0 ? date - time : date + time;
}

QDate DateOf(TDateTime dt)
{
    // The negated form also refuses NaN, which fails both comparisons. The lower bound lies one
    // day under MinDateTime because the fraction is cut towards zero: -657434.75 is still 1
    // January 100.
    if (!(dt > MinDateTime - 1.0 && dt < MaxDateTimeExclusive))
        return QDate();
    // trunc, not floor: -1.25 must give day -1, since its fraction is the time of day.
    return Epoch().addDays(qint64(std::trunc(dt)));
}

TDateTime FromQDate(const QDate& d)
{
    if (!d.isValid())
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return TDateTime(Epoch().daysTo(d));
}

TDateTime Date()
{
    return FromQDate(QDate::currentDate());
}

QString FormatDateTime(const QString& pattern, TDateTime dt, const TFormatSettings& fs)
{
    const QDate date = DateOf(dt);
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(FloatToStr(dt, fs)));

    QString result;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar letter = Lower(pattern.at(i));
        if (letter != QLatin1Char('d') && letter != QLatin1Char('m') && letter != QLatin1Char('y')) {
            result += pattern.at(i) == QLatin1Char('/') ? fs.DateSeparator : pattern.at(i);
            ++i;
            continue;
        }
        // A run may mix cases, and its length picks the form. Longer runs are accepted: "ddd"
        // gives two digits and "yyy" gives four, while a single "y" gives two, so 2005 becomes 05.
        qsizetype run = 0;
        while (i < pattern.size() && Lower(pattern.at(i)) == letter) {
            ++run;
            ++i;
        }
        if (letter == QLatin1Char('d'))
            result += run == 1 ? QString::number(date.day()) : Padded(date.day(), 2);
        else if (letter == QLatin1Char('m'))
            result += run == 1 ? QString::number(date.month()) : Padded(date.month(), 2);
        else
            result += run <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
    }
    return result;
}

QString DateToStr(TDateTime dt, const TFormatSettings& fs)
{
    return FormatDateTime(fs.ShortDatePattern, dt, fs);
}

QString SqlDate(TDateTime dt)
{
    // The pattern has no "/", so the settings' date separator cannot change the SQL text.
    return QuotedStr(FormatDateTime(QStringLiteral("dd.mm.yyyy"), dt));
}
