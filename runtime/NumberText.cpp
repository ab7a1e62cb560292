/*
 * Turns text into floating-point or integer values and back, taking the decimal mark from the
 * format settings. The public readers wrap two parsers that return false on bad text and set the
 * value only on success; StrToFloat, StrToInt and StrToInt64 raise EConvertError then, while
 * TryStrToFloat passes the false on. Both parsers skip leading spaces, but only the floating-point
 * one accepts trailing ones.
 */
#include "runtime/NumberText.h"

#include "runtime/Errors.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads the whole text as a decimal number. The number is rebuilt in C notation and
// handed to from_chars, which rounds correctly whatever the process's C locale says.
bool ParseFloat(const QString& s, QChar decimalSeparator, double& value)
{
    const qsizetype size = s.size();
    qsizetype i = 0;
    while (i < size && s.at(i) == QLatin1Char(' '))
        ++i;

    std::string text;
    bool negative = false;
    // The sign stays out of the rebuilt text, since from_chars refuses a leading plus; it is
    // applied to the magnitude at the end.
    if (i < size && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }

    // Significant integer digits, or minus the zeros after the separator that come before
    // the first significant digit: one more than that digit's decimal exponent.
    qsizetype leading = 0;
    bool significant = false;
    bool seenSeparator = false;
    qsizetype digits = 0;
    for (; i < size; ++i) {
        const QChar c = s.at(i);
        if (IsDigit(c)) {
            ++digits;
            if (c != QLatin1Char('0'))
                significant = true;
            // "120.5" counts 3 and "0.005" counts -2, so leading - 1 gives the decimal exponents 2
            // and -3.
            if (!seenSeparator && significant)
                ++leading;
            else if (seenSeparator && !significant)
                --leading;
            text += char(c.unicode());
        } else if (c == decimalSeparator && !seenSeparator) {
            // A second separator ends the digits and then fails the end-of-text check, as does a
            // dot when the separator is a comma.
            seenSeparator = true;
            text += '.';
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;

    long long exponent = 0;
    if (i < size && (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e'))) {
        ++i;
        text += 'e';
        bool negativeExponent = false;
        if (i < size && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
            negativeExponent = s.at(i) == QLatin1Char('-');
            text += char(s.at(i).unicode());
            ++i;
        }
        const qsizetype exponentStart = i;
        for (; i < size && IsDigit(s.at(i)); ++i) {
            text += char(s.at(i).unicode());
            // The cap keeps a long exponent from overflowing. The text keeps its digits in full;
            // this copy only settles the out-of-range case below.
            if (exponent < 100000)
                exponent = exponent * 10 + (s.at(i).unicode() - '0');
        }
        if (i == exponentStart)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }

    while (i < size && s.at(i) == QLatin1Char(' '))
        ++i;
    if (i != size)
        return false;

    double magnitude = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // from_chars reports overflow and underflow alike, so the decimal exponent tells them apart:
    // "1E400" gives 400 and is refused, "1E-400" gives -400 and reads as zero.
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold reads as zero; too large to hold is no value at all.
        if (leading - 1 + exponent >= 0)
            return false;
        magnitude = 0.0;
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

template <typename Int>
bool ParseInteger(const QString& s, Int& value)
{
    const qsizetype size = s.size();
    qsizetype i = 0;
    while (i < size && s.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < size && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    // Without this, blank text or a lone sign would read as 0.
    if (i == size)
        return false;

    // Accumulate towards the negative side, which holds one more value than the positive.
    Int result = 0;
    constexpr Int lowest = std::numeric_limits<Int>::min();
    for (; i < size; ++i) {
        if (!IsDigit(s.at(i)))
            return false;
        const Int digit = Int(s.at(i).unicode() - '0');
        // Tested before multiplying, so result cannot overflow. For int32_t at -214748364, digit 8
        // gives the limit -214748364 and passes, reaching the lowest value; digit 9 gives
        // -214748363 and is refused.
        if (result < (lowest + digit) / 10)
            return false;
        result = result * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart: "-2147483648" reads, "2147483648" does
        // not.
        if (result == lowest)
            return false;
        result = -result;
    }
    value = result;
    return true;
}

}  // namespace

double StrToFloat(const QString& s, const TFormatSettings& fs)
{
    double value = 0.0;
    if (!ParseFloat(s, fs.DecimalSeparator, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
    return value;
}

bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs)
{
    return ParseFloat(s, fs.DecimalSeparator, value);
}

int32_t StrToInt(const QString& s)
{
    int32_t value = 0;
    if (!ParseInteger(s, value))
        throw EConvertError(QStringLiteral("''%1'' is not a valid integer value").arg(s));
    return value;
}

int64_t StrToInt64(const QString& s)
{
    int64_t value = 0;
    if (!ParseInteger(s, value))
        throw EConvertError(QStringLiteral("''%1'' is not a valid integer value").arg(s));
    return value;
}

QString IntToStr(int64_t v)
{
    return QString::number(v);
}

// Rounds to 15 significant digits, so the text may not read back as the very same double. NaN,
// infinities and zero leave first, as the steps below need a nonzero leading digit and an
// exponent.
QString FloatToStr(double v, const TFormatSettings& fs)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (v == 0.0)
        return QStringLiteral("0");

    // 15 significant digits as d.ddddddddddddddde[+-]x; the exponent is that of the
    // rounded value, so 999999999999999.9 becomes 1E15.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific,
                                         14);
    const std::string scientific(buffer, ec == std::errc() ? end : buffer);
    const std::size_t e = scientific.find('e');
    // Skips the point at index 1: 1250 arrives as "1.25000000000000e+03" and ends as digits "125"
    // with exponent 3.
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    const int exponent = std::stoi(scientific.substr(e + 1));
    digits.erase(digits.find_last_not_of('0') + 1);

    QString result = v < 0 ? QStringLiteral("-") : QString();
    const auto append = [&result](const std::string& part) {
        result += QLatin1String(part.data(), qsizetype(part.size()));
    };
    // Plain notation serves exponents -5 to 14. 0.00125 has digits "125" and exponent -3, so two
    // zeros follow the separator; 1250 needs four integer digits, so one zero is added; 12.5 is
    // split after two.
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            result += QLatin1Char('0');
            result += fs.DecimalSeparator;
            append(std::string(std::size_t(-exponent - 1), '0'));
            append(digits);
        } else {
            const std::size_t integerDigits = std::size_t(exponent) + 1;
            if (digits.size() <= integerDigits) {
                append(digits);
                append(std::string(integerDigits - digits.size(), '0'));
            } else {
                append(digits.substr(0, integerDigits));
                result += fs.DecimalSeparator;
                append(digits.substr(integerDigits));
            }
        }
    } else {
        append(digits.substr(0, 1));
        // A single digit takes no separator, and a positive exponent no plus: "1E15", but
        // "1.25E-6" with a point.
        if (digits.size() > 1) {
            result += fs.DecimalSeparator;
            append(digits.substr(1));
        }
        result += QLatin1Char('E');
        result += QString::number(exponent);
    }
    return result;
}
