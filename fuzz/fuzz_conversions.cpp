// Text to number, the 15-digit general format and the SQL number literal.
#include "fuzz/FuzzInput.h"
#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "runtime/SqlLiterals.h"

#include <cfloat>
#include <cmath>

namespace {

TFormatSettings WithSeparator(QChar separator)
{
    TFormatSettings fs;
    fs.DecimalSeparator = separator;
    return fs;
}

// A finite value comes back from its text within 15 significant digits, whichever
// separator is in force, and its SQL literal is the same number with a full stop.
void CheckRoundTrip(double v)
{
    if (!std::isfinite(v))
        return;
    // The platform rounds the largest doubles up to 1.79769313486232E308, which lies
    // beyond the double range and so reads back as no number at all, as it does there.
    if (FloatToStr(std::fabs(v)) == QLatin1String("1.79769313486232E308"))
        return;
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        const TFormatSettings fs = WithSeparator(separator);
        const QString text = FloatToStr(v, fs);
        const double back = StrToFloat(text, fs);
        Require(std::fabs(back - v) <= 5.5e-15 * std::fabs(v) + DBL_TRUE_MIN, "within 15 significant digits");
        Require(FloatToStr(back, fs) == text, "the text of the value read back is the same text");
    }

    TFormatSettingsGuard restore;
    FormatSettings() = BrazilianFormatSettings();
    const QString literal = SqlNumber(v);
    Require(!literal.contains(QLatin1Char(',')), "an SQL number never holds a comma");
    Require(StrToFloat(literal, WithSeparator(QLatin1Char('.'))) == StrToFloat(FloatToStr(v), FormatSettings()),
            "the SQL number is the number the settings' text stands for");
}

void CheckParse(const QString& text, const TFormatSettings& fs, bool roundTrip)
{
    double tried = 0.0;
    const bool ok = TryStrToFloat(text, tried, fs);
    try {
        const double value = StrToFloat(text, fs);
        Require(ok && value == tried, "StrToFloat and TryStrToFloat agree");
        Require(std::isfinite(value), "a read number is finite");
        if (roundTrip)
            CheckRoundTrip(value);
    } catch (const EConvertError&) {
        Require(!ok, "StrToFloat refuses only what TryStrToFloat refuses");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        CheckRoundTrip(v);
    }

    const QString text = TextFromBytes(data, size);
    CheckParse(text, WithSeparator(QLatin1Char('.')), true);
    CheckParse(text, WithSeparator(QLatin1Char(',')), true);
    // Any character may be the separator a locale names.
    if (!text.isEmpty())
        CheckParse(text.mid(1), WithSeparator(text.at(0)), false);
    return 0;
}
