/*
 * Checks, input by input, the text that the conversion routines of TConversao give back for masks,
 * dates, phone numbers, decimal separators, accents, digits and blanks. Routines that take a const
 * text run through ExpectTable, or through a table of their own, by way of a plain function
 * pointer. FValidaData rewrites its argument, so its tests keep each input in a variable and check
 * that variable as well as the result. Its answers also depend on the shared FormatSettings, so
 * those tests create a TFormatSettingsGuard first and then set the separators or pattern they rely
 * on.
 */
#include "conversion/classConversao.h"
#include "runtime/DateTime.h"
#include "runtime/FormatSettings.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using TNormalizador = QString (*)(const QString&);

// Both sides are QString, so a row can mix plain literals, QStringLiteral and texts built by
// Repeated.
struct TextCase {
    QString input;
    QString expected;
};

class Normalizadores : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. The name
    // is passed apart because a function pointer cannot print its own.
    void ExpectTable(TNormalizador routine, const char* name, std::initializer_list<TextCase> cases)
    {
        for (const TextCase& c : cases)
            EXPECT_EQ(routine(c.input), c.expected) << name << "(\"" << c.input.toStdString() << "\")";
    }
};

QString Repeated(const QString& piece, int times)
{
    QString s;
    // Takes the whole size at once: 100000 copies of a six-character piece are 600000 characters.
    s.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

TEST_F(Normalizadores, TiraMascara)
{
    // Digits are kept, and only ASCII ones: the Arabic-Indic three in the last row is dropped. The
    // word "isento" alone is the exception, matched in any case and with whitespace around it; it
    // comes back in capitals with that whitespace. Joined to anything else it gives an empty text,
    // even where digits stand beside it.
    ExpectTable(&TConversao::TiraMascara, "TiraMascara",
                {
                    {"12.345.678/0001-90", "12345678000190"},
                    {"isento", "ISENTO"},
                    {" isento ", " ISENTO "},
                    {"\tIsEnTo\n", "\tISENTO\n"},
                    {"Isenta", ""},
                    {"ISENTO 123", ""},
                    {"123 isen 456", ""},
                    {"xisento", ""},
                    {QStringLiteral("isenção"), ""},
                    {"IE 062.307.904/0081", "0623079040081"},
                    {"", ""},
                    {"abc", ""},
                    {QStringLiteral("1\u0663 2"), "12"},
                });
}

// A text with slashes or dashes only has them turned into points, so "-1" becomes ".1" and is not
// a negative number. Any other number counts days from 30/12/1899 and loses its fraction. Day
// 2958465, 31/12/9999, is the last accepted, which is why "20150708" gives an empty text and not a
// date.
TEST_F(Normalizadores, FValidaDataUnderBothDateSeparators)
{
    // Expected texts are written with "/" for the date separator in force.
    const TextCase cases[] = {
        {"01/02/2015", "01.02.2015"},
        {"2015-02-01", "2015.02.01"},
        {"01/02-2015", "01.02-2015"},
        {"01.02.2015", "01.02.2015"},
        {"-1", ".1"},
        {"  -   ", "  .   "},
        {"42000", "27/12/2014"},
        {"36526", "01/01/2000"},
        {" 36526 ", "01/01/2000"},
        {"36526,75", "01/01/2000"},
        {"1E5", "14/10/2173"},
        {"1", "31/12/1899"},
        {"0", "30/12/1899"},
        {"2958465", "31/12/9999"},
        {"2958466", ""},
        {"20150708", ""},
        {"abc", ""},
        {"36526,5,5", ""},
        {"1e400", ""},
    };
    for (const char separator : {'/', '-'}) {
        TFormatSettingsGuard guard;
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        FormatSettings().DateSeparator = QLatin1Char(separator);
        FormatSettings().ShortDatePattern = QStringLiteral("dd/mm/yyyy");
        for (const TextCase& c : cases) {
            QString expected = c.expected;
            // Under '-', "27/12/2014" becomes "27-12-2014"; rows expected with points stay as they
            // are.
            expected.replace(QLatin1Char('/'), QLatin1Char(separator));
            QString data = c.input;
            const QString result = TConversao::FValidaData(data);
            EXPECT_EQ(result, expected) << c.input.toStdString() << " with '" << separator << "'";
            // The argument must end up holding the very text that was returned.
            EXPECT_EQ(data, result) << c.input.toStdString();
        }
    }
}

// The mask here has two dashes. The row "  -   " of the test above has one and is treated as
// ordinary text.
TEST_F(Normalizadores, FValidaDataGivesTodayForEmptyTextAndTheMask)
{
    TFormatSettingsGuard guard;
    // Two patterns show that today's date follows ShortDatePattern and not one fixed layout.
    for (const char* pattern : {"dd/mm/yyyy", "yyyy/mm/dd"}) {
        for (const char separator : {'/', '-'}) {
            FormatSettings().DateSeparator = QLatin1Char(separator);
            FormatSettings().ShortDatePattern = QLatin1String(pattern);
            for (const QString& input : {QString(), QStringLiteral("  -   -")}) {
                QString data = input;
                const QString result = TConversao::FValidaData(data);
                EXPECT_EQ(result, FormatDateTime(QLatin1String(pattern), Date()))
                    << pattern << " '" << separator << "'";
                EXPECT_EQ(data, result);
            }
        }
    }
}

// With a point in force the comma makes "36526,5" unreadable and the answer empty, while a whole
// number needs no separator and still converts.
TEST_F(Normalizadores, FValidaDataReadsNumbersWithTheDecimalSeparatorInForce)
{
    TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = QLatin1Char('.');
    FormatSettings().DateSeparator = QLatin1Char('/');
    QString comma = QStringLiteral("36526,5");
    EXPECT_EQ(TConversao::FValidaData(comma), "");
    QString plain = QStringLiteral("36526");
    EXPECT_EQ(TConversao::FValidaData(plain), "01/01/2000");
}

TEST_F(Normalizadores, FValidaTelefone)
{
    // Leading zeros go first, then blanks and dashes, which is why "0 0" leaves one zero. Eight
    // remaining digits get the area code 31 in front; the nine of "9 8765-4321" get none. The long
    // row of zeros checks that stripping copes with any length.
    ExpectTable(&TConversao::FValidaTelefone, "FValidaTelefone",
                {
                    {"3333-4444", "3133334444"},
                    {"3333 4444", "3133334444"},
                    {"031 3333 4444", "3133334444"},
                    {"(31) 3333-4444", "(31)33334444"},
                    {"0", ""},
                    {"", ""},
                    {"00031 3333 4444", "3133334444"},
                    {"031-3333-4444", "3133334444"},
                    {" 33334444 ", "3133334444"},
                    {"9 8765-4321", "987654321"},
                    {"00", ""},
                    {"000", ""},
                    {"  0  ", ""},
                    {"0 0", "0"},
                    {Repeated("0", 100000), ""},
                });
}

TEST_F(Normalizadores, FRemoveCaracter)
{
    QString long150 = Repeated("x", 150);
    // The dash splits the text into 9 and 140 characters. Only 100 of those after it are kept,
    // hence the 109 expected below. Outer blanks are trimmed only when something was removed: "
    // ABC " keeps its own.
    long150[9] = QLatin1Char('-');
    ExpectTable(&TConversao::FRemoveCaracter, "FRemoveCaracter",
                {
                    {"12.345.678/0001-90", "12345678000190"},
                    {" D'AGUA ", "DAGUA"},
                    {" ABC ", " ABC "},
                    {"08/07/2015", "08072015"},
                    {"a'b-c", "abc"},
                    {"x - y", "x  y"},
                    {" - ", ""},
                    {"----", ""},
                    {"", ""},
                    {long150, Repeated("x", 109)},
                });
}

TEST_F(Normalizadores, SeparatorSwappers)
{
    QString long120 = Repeated("9", 120);
    // The comma leaves 4 digits before it and 115 after it, of which FVirgulaPonto keeps 50.
    long120[4] = QLatin1Char(',');
    // Each row names its routine because they differ on empty text: "0.00", "0,00" or nothing.
    // Blanks around the text go only if a separator was replaced, so " 15 " is untouched.
    const struct {
        TNormalizador routine;
        const char* name;
        QString input;
        QString expected;
    } cases[] = {
        {&TConversao::FVirgulaPonto, "FVirgulaPonto", "1234,56", "1234.56"},
        {&TConversao::FVirgulaPonto, "FVirgulaPonto", "", "0.00"},
        {&TConversao::FVirgulaPonto, "FVirgulaPonto", " 1,5 ", "1.5"},
        {&TConversao::FVirgulaPonto, "FVirgulaPonto", " 15 ", " 15 "},
        {&TConversao::FVirgulaPonto, "FVirgulaPonto", " , ", "."},
        {&TConversao::FVirgulaPonto, "FVirgulaPonto", ",,,", "..."},
        {&TConversao::FVirgulaPonto, "FVirgulaPonto", long120, Repeated("9", 4) + "." + Repeated("9", 50)},
        {&TConversao::FPontoVirgula, "FPontoVirgula", "", "0,00"},
        {&TConversao::FPontoVirgula, "FPontoVirgula", "1.234,56", "1,234,56"},
        {&TConversao::FPontoVirgula, "FPontoVirgula", "12.5", "12,5"},
        {&TConversao::FBarraPonto, "FBarraPonto", "01/02/2015", "01.02.2015"},
        {&TConversao::FBarraPonto, "FBarraPonto", "", ""},
        {&TConversao::FBarraPonto, "FBarraPonto", " / ", "."},
        {&TConversao::FBarraPonto, "FBarraPonto", " 1.2 ", " 1.2 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.routine(c.input), c.expected) << c.name << "(\"" << c.input.toStdString() << "\")";
}

TEST_F(Normalizadores, FRetiraAcento)
{
    // Only the accented letters the routine knows lose their accent. Others, such as û and ñ, stay
    // as they are and are not even raised to capitals, hence "BRûLEE". Colons and semicolons
    // become points, and a surrogate pair passes through whole.
    ExpectTable(&TConversao::FRetiraAcento, "FRetiraAcento",
                {
                    {QStringLiteral("Ação"), "ACAO"},
                    {QStringLiteral("café; pão"), "CAFE. PAO"},
                    {QStringLiteral("crème brûlée"), QStringLiteral("CREME BRûLEE")},
                    {QStringLiteral("Ñandú"), QStringLiteral("ÑANDU")},
                    {QStringLiteral("ÀÁÂÃÄàáâãä"), "AAAAAAAAAA"},
                    {QStringLiteral("ÈÉÊèéê"), "EEEEEE"},
                    {QStringLiteral("ÌÍÎìíî"), "IIIIII"},
                    {QStringLiteral("ÒÓÔÕÖòóôõö"), "OOOOOOOOOO"},
                    {QStringLiteral("ÙÚÜùúü"), "UUUUUU"},
                    {QStringLiteral("Çç"), "CC"},
                    {"a:b;c", "A.B.C"},
                    {QStringLiteral("ËëÏïÛûÑñÝýÅåØ×"), QStringLiteral("ËëÏïÛûÑñÝýÅåØ×")},
                    {QString::fromUcs4(U"\U0001F600x"), QString::fromUcs4(U"\U0001F600X")},
                    {"", ""},
                });
}

TEST_F(Normalizadores, FRetiraTracoAndFSoNumero)
{
    // Only the ASCII hyphen is removed; the en dash and the blanks stay.
    ExpectTable(&TConversao::FRetiraTraco, "FRetiraTraco",
                {
                    {"123-456-7", "1234567"},
                    {" - ", "  "},
                    {QStringLiteral("a\u2013b"), QStringLiteral("a\u2013b")},
                    {"", ""},
                });
    // Digits of other scripts and full-width digits are not counted as digits.
    ExpectTable(&TConversao::FSoNumero, "FSoNumero",
                {
                    {"R$ 1.234,56", "123456"},
                    {"abc", ""},
                    {QStringLiteral("\u0663\uFF11 7"), "7"},
                    {"", ""},
                });
}

TEST_F(Normalizadores, FRetornaFJ)
{
    // Length alone decides: up to 11 characters give "F", more give "J". Punctuation and blanks
    // count too, so the 14 characters of "123.456.789-01" give "J".
    ExpectTable(&TConversao::FRetornaFJ, "FRetornaFJ",
                {
                    {"", "F"},
                    {"12345678901", "F"},
                    {"123456789012", "J"},
                    {"12345678000190", "J"},
                    {"123.456.789-01", "J"},
                    {"12345678901 ", "J"},
                });
}

TEST_F(Normalizadores, RemoveDuploEspaco)
{
    // A run starts at two spaces in a row and then swallows the tabs, line breaks and control
    // characters behind them. Single spaces with a tab between them therefore stay, and so does a
    // no-break space. Both ends are trimmed.
    ExpectTable(&TConversao::RemoveDuploEspaco, "RemoveDuploEspaco",
                {
                    {"a   b  c ", "a b c"},
                    {"a  \tb", "a b"},
                    {"a \t b", "a \t b"},
                    {"  ", ""},
                    {"", ""},
                    {"abc", "abc"},
                    {"  abc\t ", "abc"},
                    {"a  \t\n  b", "a b"},
                    {QStringLiteral("a  \u0001b"), "a b"},
                    {QStringLiteral("a  \u00A0b"), QStringLiteral("a \u00A0b")},
                    {"a  b  ", "a b"},
                });
}

TEST_F(Normalizadores, RemoveDuploEspacoCopesWithManyRuns)
{
    const int runs = 100000;
    // Each run of five blanks shrinks to one, so 600001 characters become 200001.
    EXPECT_EQ(TConversao::RemoveDuploEspaco("x" + Repeated("  \t  y", runs)), "x" + Repeated(" y", runs));
}

TEST_F(Normalizadores, TrataOrdemData)
{
    // The cut is by position, four for the year, two for the month and two for the day, with no
    // check of the date. Short input leaves parts empty or partial, and a ninth character is
    // ignored.
    ExpectTable(&TConversao::TrataOrdemData, "TrataOrdemData",
                {
                    {"20150708", "08/07/2015"},
                    {"2015", "//2015"},
                    {"", "//"},
                    {"201507", "/07/2015"},
                    {"2015070", "0/07/2015"},
                    {"201507089", "08/07/2015"},
                });
}

}  // namespace
