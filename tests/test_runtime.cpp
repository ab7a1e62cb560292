/*
 * Checks the runtime helpers that turn numbers, dates and text into strings and back, and the
 * hooks for message boxes and message pumping, mostly by running tables of literal input and
 * expected result. Where a function takes format settings, the test builds them with Settings and
 * passes them in. SqlNumber and SqlDate take none, so their tests overwrite the shared
 * FormatSettings() under a TFormatSettingsGuard, which puts the old values back for whatever runs
 * next. Conversion failures are compared as exact text through ConvertErrorOf, so a change of
 * wording in a message breaks tests here.
 */
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"
#include "runtime/NumberText.h"
#include "runtime/Quantidades.h"
#include "runtime/SqlLiterals.h"
#include "runtime/TextUtils.h"
#include "runtime/Ui.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Sets just these three fields; whatever else TFormatSettings holds keeps its default. The "/" in
// the pattern is a placeholder that the date separator replaces when a date is written.
TFormatSettings Settings(char decimal, char date, const char* pattern = "dd/mm/yyyy")
{
    TFormatSettings fs;
    fs.DecimalSeparator = QLatin1Char(decimal);
    fs.DateSeparator = QLatin1Char(date);
    fs.ShortDatePattern = QString::fromLatin1(pattern);
    return fs;
}

// Turns the expected exception into its text so that a test can compare it. Another type of
// exception passes through and fails the test, and a call that throws nothing yields "<no error>",
// which then shows up in the failed comparison.
template <typename F>
QString ConvertErrorOf(F&& f)
{
    try {
        f();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// ---- numbers to text ----------------------------------------------------------------

struct NumberCase {
    double value;
    const char* text;  // written with "." as the decimal separator
};

// The rows sit around the limits of the general format, which keeps fifteen significant digits.
// 123456789012345 has fifteen and stays plain; 1234567890123456 has sixteen, so it is rounded and
// takes an exponent. 999999999999999.9 rounds up into 1E15, and 0.1 + 0.2 loses its binary tail
// and gives 0.3. Among small values 0.00001 is still plain while -2.5e-6 is not. Negative zero
// loses its sign.
const NumberCase NumberCases[] = {
    {0.0, "0"},
    {-0.0, "0"},
    {12.5, "12.5"},
    {-3.0, "-3"},
    {1e20, "1E20"},
    {1.5e-7, "1.5E-7"},
    {-2.5e-6, "-2.5E-6"},
    {0.00001, "0.00001"},
    {0.000012345, "0.000012345"},
    {123456789012345.0, "123456789012345"},
    {1234567890123456.0, "1.23456789012346E15"},
    {-1234567890123456.0, "-1.23456789012346E15"},
    {999999999999999.9, "1E15"},
    {1.0 / 3.0, "0.333333333333333"},
    {0.1 + 0.2, "0.3"},
    {100.0, "100"},
    {1e300, "1E300"},
};

TEST(FloatToStr, GeneralFormatUnderBothDecimalSeparators)
{
    for (const char separator : {'.', ','}) {
        const TFormatSettings fs = Settings(separator, '/');
        for (const NumberCase& c : NumberCases) {
            // Only the decimal separator may differ between the two settings, so one table serves
            // both: 1.5E-7 becomes 1,5E-7 with the exponent untouched.
            QString expected = QString::fromLatin1(c.text);
            expected.replace(QLatin1Char('.'), QLatin1Char(separator));
            EXPECT_EQ(FloatToStr(c.value, fs), expected) << c.text << " with '" << separator << "'";
        }
    }
}

TEST(FloatToStr, NotANumberAndInfinities)
{
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(SqlNumber, AlwaysWritesAFullStop)
{
    for (const char separator : {'.', ','}) {
        // Declared inside the loop, so the settings are restored at the end of each turn and not
        // just at the end of the test.
        TFormatSettingsGuard guard;
        FormatSettings() = Settings(separator, '/');
        for (const NumberCase& c : NumberCases)
            EXPECT_EQ(SqlNumber(c.value), QString::fromLatin1(c.text)) << c.text << " with '" << separator << "'";
    }
}

TEST(SqlNumber, ANumberThatIsNotFiniteHasNoLiteralAndTheErrorNamesTheColumn)
{
    // SQL has no plain numeric literal for these values, so SqlNumber must throw instead of
    // writing NAN or INF into a statement. The message carries the column name it was given and
    // the value as FloatToStr writes it.
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (const double v : cases) {
        const QString error = ConvertErrorOf([&] { SqlNumber(v, QStringLiteral("Produto.PRECO")); });
        EXPECT_EQ(error, QStringLiteral("O valor de Produto.PRECO não é um número finito (%1).").arg(FloatToStr(v)));
    }
    // Naming the column serves the error message alone; a finite number is written the same with
    // or without it.
    EXPECT_EQ(SqlNumber(12.5, QStringLiteral("Produto.PRECO")), "12.5");
}

TEST(SqlLiterals, QuotedTextAndIntegers)
{
    // A null QString becomes an empty SQL string, not the word NULL.
    EXPECT_EQ(QuotedStr(QString()), "''");
    EXPECT_EQ(QuotedStr("abc"), "'abc'");
    EXPECT_EQ(QuotedStr("D'AGUA"), "'D''AGUA'");
    // Each of the two apostrophes inside is doubled, which makes four, and the enclosing pair
    // brings the count to six.
    EXPECT_EQ(QuotedStr("''"), "''''''");
    EXPECT_EQ(SqlInteger(0), "0");
    EXPECT_EQ(SqlInteger(-42), "-42");
    // The lowest 64-bit value has no positive counterpart, so an implementation that negates first
    // and then writes the digits would overflow here.
    EXPECT_EQ(SqlInteger(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(1234567890123LL), "1234567890123");
}

// ---- text to numbers ----------------------------------------------------------------

TEST(StrToFloat, ConversionMessageQuotesTheTextAsGiven)
{
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat("abc"); }), "'abc' is not a valid floating point value");
    // Blanks around a number are allowed, so it is the second comma that makes this fail; the
    // message still shows the blanks because it quotes the argument before any trimming.
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat(" 1,2,3 ", Settings(',', '/')); }),
              "' 1,2,3 ' is not a valid floating point value");
    EXPECT_EQ(ConvertErrorOf([] { StrToFloat(QString()); }), "'' is not a valid floating point value");
}

struct FloatParseCase {
    const char* text;
    bool ok;
    // Compared only when ok is true; the zero in refused rows is a filler.
    double value;
};

TEST(StrToFloat, AcceptsAndRejectsUnderDecimalComma)
{
    const TFormatSettings fs = Settings(',', '/');
    // Blanks around the number are accepted, but a tab or a blank inside it is not. Digits may be
    // missing on one side of the comma, not on both, and an exponent needs at least one digit. A
    // value too small for a double becomes zero, whereas one too large is refused. NAN and INF are
    // refused even though FloatToStr writes them, so those values do not survive a round trip.
    const FloatParseCase cases[] = {
        {"7,5", true, 7.5},
        {"  -7,5  ", true, -7.5},
        {"+0,25", true, 0.25},
        {"7,", true, 7.0},
        {",5", true, 0.5},
        {"1E3", true, 1000.0},
        {"1,5e-2", true, 0.015},
        {"2e+2", true, 200.0},
        {"007", true, 7.0},
        {"0,1", true, 0.1},
        {"1e-400", true, 0.0},
        {"0,000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         true, 0.0},
        {"7.5", false, 0},
        {"7,,5", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {",", false, 0},
        {"-", false, 0},
        {"1E", false, 0},
        {"1E+", false, 0},
        {"E5", false, 0},
        {"1 000", false, 0},
        {"- 1", false, 0},
        {"1a", false, 0},
        {"\t1", false, 0},
        {"1e400", false, 0},
        {"NAN", false, 0},
        {"INF", false, 0},
    };
    for (const FloatParseCase& c : cases) {
        // No row expects -99, so a TryStrToFloat that reports success without storing a result is
        // caught.
        double value = -99.0;
        EXPECT_EQ(TryStrToFloat(c.text, value, fs), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(StrToFloat(c.text, fs), c.value) << c.text;
        } else {
            EXPECT_THROW(StrToFloat(c.text, fs), EConvertError) << c.text;
        }
    }
}

TEST(StrToFloat, FullStopSeparatorRejectsComma)
{
    const TFormatSettings fs = Settings('.', '/');
    EXPECT_EQ(StrToFloat("7.5", fs), 7.5);
    EXPECT_THROW(StrToFloat("7,5", fs), EConvertError);
}

TEST(StrToFloat, RoundsCorrectlyAndRoundTripsFloatToStr)
{
    const TFormatSettings fs = Settings(',', '/');
    // These comparisons are exact, with no tolerance, so a parser that is off by one unit in the
    // last place fails.
    EXPECT_EQ(StrToFloat("0,1", fs), 0.1);
    EXPECT_EQ(StrToFloat("2,2250738585072014E-308", fs), 2.2250738585072014e-308);
    // 9007199254740993 is 2^53 + 1, halfway between two neighbouring doubles; the tie goes to the
    // even one, 9007199254740992.
    EXPECT_EQ(StrToFloat("9007199254740993", fs), 9007199254740992.0);
    for (const NumberCase& c : NumberCases) {
        // The texts are compared, not the doubles, because fifteen digits do not always recover
        // the value: 1/3 is written 0.333333333333333, which reads back as a slightly different
        // double but is written the same again.
        const QString text = FloatToStr(c.value, fs);
        EXPECT_EQ(FloatToStr(StrToFloat(text, fs), fs), text) << c.text;
    }
}

struct IntParseCase {
    const char* text;
    bool ok;
    int32_t value;
};

TEST(StrToInt, AcceptsAndRejects)
{
    // Leading blanks are accepted and trailing ones refused, unlike StrToFloat, which takes both.
    // The values on each side of both 32-bit limits pin the overflow check: 2147483647 passes and
    // 2147483648 throws instead of wrapping.
    const IntParseCase cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"  42", true, 42},
        {"-17", true, -17},
        {"+17", true, 17},
        {"0007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"1a", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"1 ", false, 0},
        {"-", false, 0},
        {"- 1", false, 0},
        {"1,0", false, 0},
        {"1E3", false, 0},
    };
    for (const IntParseCase& c : cases) {
        if (c.ok) {
            EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        } else {
            EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
        }
    }
}

TEST(StrToInt, ConversionMessageHasTwoApostrophesEachSide)
{
    // StrToFloat's message puts one apostrophe on each side of the text; the integer conversions
    // put two, and StrToInt64 shares their wording.
    EXPECT_EQ(ConvertErrorOf([] { StrToInt("1a"); }), "''1a'' is not a valid integer value");
    EXPECT_EQ(ConvertErrorOf([] { StrToInt(" 1 "); }), "'' 1 '' is not a valid integer value");
    EXPECT_EQ(ConvertErrorOf([] { StrToInt64("x"); }), "''x'' is not a valid integer value");
}

TEST(StrToInt64, CoversTheSixtyFourBitRange)
{
    EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

// ---- dates --------------------------------------------------------------------------

TEST(DateTime, DayCountsFromTheEpoch)
{
    // A date is a count of days from 30 December 1899, with the time of day as the fraction, so
    // 18:00 on day 2 is 2.75.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(EncodeDate(100, 1, 1), MinDateTime);
    EXPECT_EQ(EncodeDate(9999, 12, 31), MaxDateTimeExclusive - 1);
    EXPECT_EQ(EncodeDateTime(1900, 1, 1, 18, 0), 2.75);
    // Before the epoch the fraction still counts forward in the day but is taken away from the
    // whole part: 06:00 on day -1 is -1.25. DateOf must therefore cut towards zero; rounding down
    // would give -2, which is 28 December.
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0), -1.25);
    EXPECT_EQ(DateOf(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(DateOf(2.75), QDate(1900, 1, 1));
    EXPECT_EQ(FromQDate(QDate(2014, 12, 27)), 42000.0);
    EXPECT_EQ(DateOf(Date()), QDate::currentDate());
}

TEST(DateTime, InvalidDatesAndRangeLimits)
{
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    // Years run from 100 to 9999. A two-digit year is refused, not completed with a century.
    EXPECT_THROW(EncodeDate(99, 12, 31), EConvertError);
    EXPECT_THROW(EncodeDate(10000, 1, 1), EConvertError);
    EXPECT_THROW(EncodeDateTime(2024, 1, 1, 24, 0), EConvertError);
    // Out of range, DateOf answers with an invalid QDate where FormatDateTime throws, so callers
    // of DateOf have to test the result.
    EXPECT_FALSE(DateOf(MinDateTime - 1).isValid());
    EXPECT_FALSE(DateOf(MaxDateTimeExclusive).isValid());
    EXPECT_FALSE(DateOf(std::nan("")).isValid());
    EXPECT_THROW(FormatDateTime("dd/mm/yyyy", MaxDateTimeExclusive), EConvertError);
    // A date packed into digits as yyyymmdd is read as a day count far beyond the upper limit, so
    // it is an error and not a wrong date.
    EXPECT_THROW(FormatDateTime("dd/mm/yyyy", 20150708.0), EConvertError);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", MinDateTime, Settings('.', '/')), "01/01/0100");
}

struct PatternCase {
    const char* pattern;
    const char* withSlash;  // under the "/" date separator
    const char* withDash;   // under the "-" date separator
};

TEST(FormatDateTime, PatternLettersAndSeparators)
{
    // Letters count in either case, and only "/" follows the date separator; full stops, dashes,
    // brackets and other characters are copied as they stand.
    const PatternCase cases[] = {
        {"dd/mm/yyyy", "05/03/2024", "05-03-2024"},
        {"DD/MM/YYYY", "05/03/2024", "05-03-2024"},
        {"d/m/yy", "5/3/24", "5-3-24"},
        {"dd.mm.yyyy", "05.03.2024", "05.03.2024"},
        {"yyyy-mm-dd", "2024-03-05", "2024-03-05"},
        {"mm/dd/yyyy", "03/05/2024", "03-05-2024"},
        {"[dd] x", "[05] x", "[05] x"},
        {"", "", ""},
    };
    // The time is deliberately not midnight: "mm" has to give the month, 03, and not the minutes,
    // 45.
    const TDateTime dt = EncodeDateTime(2024, 3, 5, 13, 45);
    for (const PatternCase& c : cases) {
        EXPECT_EQ(FormatDateTime(c.pattern, dt, Settings('.', '/')), c.withSlash) << c.pattern;
        EXPECT_EQ(FormatDateTime(c.pattern, dt, Settings('.', '-')), c.withDash) << c.pattern;
    }
}

TEST(DateToStr, FollowsTheShortDatePattern)
{
    const TDateTime dt = EncodeDate(2024, 3, 5);
    EXPECT_EQ(DateToStr(dt, Settings(',', '/', "dd/mm/yyyy")), "05/03/2024");
    EXPECT_EQ(DateToStr(dt, Settings(',', '-', "dd/mm/yyyy")), "05-03-2024");
    EXPECT_EQ(DateToStr(dt, Settings(',', '.', "yyyy/mm/dd")), "2024.03.05");
}

TEST(SqlDate, FullStopsAreFixed)
{
    // The literal goes to the database, so it must not follow the user's separator: under "/" and
    // "-" alike it stays day, month, year with full stops, quotes included.
    for (const char separator : {'/', '-'}) {
        TFormatSettingsGuard guard;
        FormatSettings() = Settings(',', separator);
        EXPECT_EQ(SqlDate(EncodeDate(2024, 3, 5)), "'05.03.2024'");
    }
}

// ---- format settings ----------------------------------------------------------------

TEST(FormatSettings, BrazilianAndLocaleSettings)
{
    const TFormatSettings br = BrazilianFormatSettings();
    EXPECT_EQ(br.DecimalSeparator, QLatin1Char(','));
    EXPECT_EQ(br.DateSeparator, QLatin1Char('/'));
    EXPECT_EQ(br.ShortDatePattern, "dd/mm/yyyy");

    // The order of the fields depends on the machine's locale, so they are sorted first; what is
    // fixed is that they are dd, mm and yyyy with "/" between them.
    QStringList fields = FormatSettingsFromLocale().ShortDatePattern.split(QLatin1Char('/'));
    fields.sort();
    EXPECT_EQ(fields, QStringList({"dd", "mm", "yyyy"}));
}

TEST(FormatSettings, GuardRestoresTheSettingsInForce)
{
    // A copy, not a reference; otherwise the checks below would compare the settings with
    // themselves.
    const TFormatSettings before = FormatSettings();
    {
        TFormatSettingsGuard guard;
        FormatSettings() = Settings('#', '#', "#");
    }
    EXPECT_EQ(FormatSettings().DecimalSeparator, before.DecimalSeparator);
    EXPECT_EQ(FormatSettings().DateSeparator, before.DateSeparator);
    EXPECT_EQ(FormatSettings().ShortDatePattern, before.ShortDatePattern);
}

// ---- text ---------------------------------------------------------------------------

TEST(TextUtils, TrimDropsCodesUpToBlank)
{
    // Built from single characters because a string literal would end at the zero code. Trim takes
    // every one of these codes from the ends, while a blank between letters and the no-break
    // space, 0xA0, stay.
    const QString controls = QString(QChar(0)) + QChar(9) + QChar(10) + QChar(31) + QChar(32);
    const QString nbsp(QChar(0xA0));
    struct {
        QString text, trim;
    } cases[] = {
        {QString(), QString()},
        {controls, QString()},
        {controls + "a b" + controls, "a b"},
        {nbsp + "x" + nbsp, nbsp + "x" + nbsp},
        {QStringLiteral("  Ação "), QStringLiteral("Ação")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trim(c.text), c.trim);
}

TEST(TextUtils, CasingTouchesOnlyAsciiLetters)
{
    // The characters @, [, ` and { stand directly before and after the two ASCII letter ranges, so
    // a range check that is one too wide changes them.
    EXPECT_EQ(UpperCase(QStringLiteral("ação Ñandú z@[`{")), QStringLiteral("AçãO ÑANDú Z@[`{"));
    EXPECT_EQ(LowerCase(QStringLiteral("AÇÃO ñANDÚ Z@[`{")), QStringLiteral("aÇÃo ñandÚ z@[`{"));
    EXPECT_EQ(UpperCase(QString()), QString());
}

TEST(TextUtils, CopyAndCutsStayInRange)
{
    const QString s = QStringLiteral("abcdef");
    // Positions start at 1. A lower index is taken as 1 without shortening the count, so (-5, 3)
    // gives "abc". The rows with the largest int guard against computing index + count, which
    // would overflow.
    struct {
        int index, count;
        const char* expected;
    } cases[] = {
        {1, 3, "abc"},
        {4, 3, "def"},
        {4, 100, "def"},
        {6, 1, "f"},
        {7, 1, ""},
        {100, 5, ""},
        {2, 0, ""},
        {2, -1, ""},
        {0, 2, "ab"},
        {-5, 3, "abc"},
        {1, std::numeric_limits<int>::max(), "abcdef"},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy(s, c.index, c.count), c.expected) << c.index << "," << c.count;
    EXPECT_EQ(Copy(QString(), 1, 1), "");

    EXPECT_EQ(LeftStr(s, 2), "ab");
    EXPECT_EQ(LeftStr(s, 10), s);
    EXPECT_EQ(LeftStr(s, 0), "");
    EXPECT_EQ(LeftStr(s, -1), "");
    EXPECT_EQ(RightStr(s, 2), "ef");
    EXPECT_EQ(RightStr(s, 10), s);
    EXPECT_EQ(RightStr(s, -1), "");

    // Cuts count UTF-16 units: a character outside the BMP is two of them.
    const QString clef = QString::fromUcs4(U"a\U0001D11Eb");
    EXPECT_EQ(clef.size(), 4);
    // Copy does split a pair, returning its first half alone, whereas LeftStr and RightStr leave
    // such a pair out.
    EXPECT_EQ(Copy(clef, 2, 1), QString(clef.at(1)));
}

// A cut that would fall between the two halves of a pair leaves the whole pair out.
TEST(TextUtils, CutsNeverSplitASurrogatePair)
{
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const QString text = "a" + clef + "b";
    // The text has four units: a, the two halves of the pair, and b. With n at 2 the left cut
    // would end after the first half and the right cut would start at the second, so each gives
    // back one letter only.
    struct {
        int n;
        QString left, right;
    } cases[] = {
        {1, "a", "b"},
        {2, "a", "b"},
        {3, "a" + clef, clef + "b"},
        {4, text, text},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeftStr(text, c.n), c.left) << c.n;
        EXPECT_EQ(RightStr(text, c.n), c.right) << c.n;
    }
    EXPECT_EQ(LeftStr(clef, 1), "");
    EXPECT_EQ(RightStr(clef, 1), "");
    EXPECT_EQ(LeftStr(clef + clef, 3), clef);
    EXPECT_EQ(RightStr(clef + clef, 3), clef);
}

TEST(TextUtils, TrimPaddingTakesOnlyTrailingBlanks)
{
    const QString tab(QChar(9));
    struct {
        QString text, trimmed;
    } cases[] = {
        {"041  ", "041"}, {"  041", "  041"}, {"041" + tab, "041" + tab}, {"04 1 ", "04 1"}, {"   ", ""}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimPadding(c.text), c.trimmed) << c.text.toStdString();
}

// ---- user interface -----------------------------------------------------------------

class TRecordingBoxes : public IMessageBox {
public:
    // Keeps the call in order instead of showing anything, so a test can look at kind and text
    // afterwards.
    void Show(TMsgKind kind, const QString& text) override { Shown.push_back({kind, text}); }
    std::vector<std::pair<TMsgKind, QString>> Shown;
};

class TCountingPump : public IMessagePump {
public:
    void ProcessMessages() override { ++Calls; }
    int Calls = 0;
};

TEST(Ui, InstalledBoxesAndPumpAreUsedUntilReset)
{
    TRecordingBoxes boxes;
    TCountingPump pump;
    // The hooks receive the addresses of local objects, so both must be set back to nullptr before
    // this test returns, or later messages would go to destroyed objects.
    SetMessageBoxes(&boxes);
    SetMessagePump(&pump);
    ShowMessage(TMsgKind::Information, QStringLiteral("Correção concluída com sucesso!"));
    MessagePump().ProcessMessages();
    SetMessageBoxes(nullptr);
    SetMessagePump(nullptr);

    // An assertion that stops the test, because the next lines read the first element.
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].first, TMsgKind::Information);
    EXPECT_EQ(boxes.Shown[0].second, QStringLiteral("Correção concluída com sucesso!"));
    EXPECT_EQ(pump.Calls, 1);

    // With no boxes installed a message goes to standard error as its kind, a colon and the text.
    // Capture has to start before the call, and the unchanged counts below show that the removed
    // objects are no longer reached.
    testing::internal::CaptureStderr();
    ShowMessage(TMsgKind::Error, QStringLiteral("falhou"));
    MessagePump().ProcessMessages();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: falhou\n");
    EXPECT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(pump.Calls, 1);
}

}  // namespace

// Counts as the window says them: the separator every three digits, the noun agreeing.
TEST(Quantidades, ThousandsSeparatorsAndPlurals)
{
    // 999 and 1000 mark where the first separator appears. A minus sign is not counted as a digit,
    // and the lowest 64-bit value must work without being negated.
    const struct {
        int64_t Numero;
        const char* Texto;
    } numeros[] = {{0, "0"},
                   {7, "7"},
                   {999, "999"},
                   {1000, "1.000"},
                   {50000, "50.000"},
                   {100000, "100.000"},
                   {1234567, "1.234.567"},
                   {-1500, "-1.500"},
                   {INT64_MIN, "-9.223.372.036.854.775.808"}};
    for (const auto& n : numeros)
        EXPECT_EQ(NumeroComMilhar(n.Numero), QString::fromUtf8(n.Texto)) << n.Numero;

    EXPECT_EQ(Quantidade(1, "linha", "linhas", "nenhuma linha"), QStringLiteral("1 linha"));
    EXPECT_EQ(Quantidade(2, "linha", "linhas", "nenhuma linha"), QStringLiteral("2 linhas"));
    // The fourth argument replaces the whole phrase at zero; without it, zero takes the plural and
    // keeps its digit, as in "0 produtos".
    EXPECT_EQ(Quantidade(0, "linha", "linhas", "nenhuma linha"), QStringLiteral("nenhuma linha"));
    EXPECT_EQ(Quantidade(0, "produto", "produtos"), QStringLiteral("0 produtos"));
    EXPECT_EQ(Quantidade(1500, "produto", "produtos"), QStringLiteral("1.500 produtos"));
    EXPECT_EQ(Quantidade(3, "código repetido", "códigos repetidos"), QString::fromUtf8("3 códigos repetidos"));
}
