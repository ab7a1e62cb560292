#pragma once

#include <QDate>
#include <QString>

#include "runtime/FormatSettings.h"

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;

// Valid day counts run from 1 January 100 up to, not including, the day after 31 Dec 9999.
constexpr double MinDateTime = -657434.0;
constexpr double MaxDateTimeExclusive = 2958466.0;

TDateTime EncodeDate(int year, int month, int day);  // raises EConvertError when invalid or before year 100
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0);
QDate DateOf(TDateTime dt);  // the calendar date (time dropped); invalid when out of range
TDateTime FromQDate(const QDate& d);
TDateTime Date();  // today at midnight

// Pattern letters: d, dd, m, mm, yy, yyyy (case-insensitive); "/" is the settings'
// date separator; every other character is copied. Time of day is dropped. A day count
// outside the valid range raises EConvertError.
QString FormatDateTime(const QString& pattern, TDateTime dt, const TFormatSettings& fs = FormatSettings());
// FormatDateTime with the settings' short date pattern.
QString DateToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings());

// The quoted 'dd.mm.yyyy' form that the product statements write.
QString SqlDate(TDateTime dt);
