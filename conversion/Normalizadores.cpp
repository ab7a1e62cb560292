#include "conversion/classConversao.h"

#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "runtime/TextUtils.h"

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString DigitsOf(const QString& s)
{
    QString digits;
    for (QChar c : s) {
        if (IsDigit(c))
            digits += c;
    }
    return digits;
}

// While the text holds the sought character, its first occurrence becomes the
// replacement and the text is cut to what came before it plus the next "keep" characters,
// then trimmed. An empty replacement removes the character.
QString CutAtEach(QString s, QChar sought, const QString& replacement, qsizetype keep)
{
    for (qsizetype at = s.indexOf(sought); at >= 0; at = s.indexOf(sought))
        s = Trim(s.left(at) + replacement + s.mid(at + 1, keep));
    return s;
}

QString SwapSeparator(const QString& value, const QString& whenEmpty, QChar sought, QChar replacement)
{
    return CutAtEach(value.isEmpty() ? whenEmpty : value, sought, QString(replacement), 50);
}

QChar WithoutAccent(QChar c)
{
    switch (c.unicode()) {
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC3:
    case 0xC4:
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3:
    case 0xE4:
        return QLatin1Char('A');
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xE8:
    case 0xE9:
    case 0xEA:
        return QLatin1Char('E');
    case 0xCC:
    case 0xCD:
    case 0xCE:
    case 0xEC:
    case 0xED:
    case 0xEE:
        return QLatin1Char('I');
    case 0xD2:
    case 0xD3:
    case 0xD4:
    case 0xD5:
    case 0xD6:
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF6:
        return QLatin1Char('O');
    case 0xD9:
    case 0xDA:
    case 0xDC:
    case 0xF9:
    case 0xFA:
    case 0xFC:
        return QLatin1Char('U');
    case 0xC7:
    case 0xE7:
        return QLatin1Char('C');
    case ':':
    case ';':
        return QLatin1Char('.');
    default:
        return c;
    }
}

}  // namespace

QString TConversao::TiraMascara(const QString& Valor)
{
    const QString upper = UpperCase(Valor);
    if (Trim(upper) == QLatin1String("ISENTO"))
        return upper;
    if (upper.contains(QLatin1String("ISEN")))
        return QString();
    return DigitsOf(upper);
}

QString TConversao::FValidaData(QString& Data)
{
    if (Data.isEmpty() || Data == QLatin1String("  -   -")) {
        Data = DateToStr(Date());
    } else if (Data.contains(QLatin1Char('/'))) {
        Data.replace(QLatin1Char('/'), QLatin1Char('.'));
    } else if (Data.contains(QLatin1Char('-'))) {
        Data.replace(QLatin1Char('-'), QLatin1Char('.'));
    } else if (!Data.contains(QLatin1Char('.'))) {
        // A bare number is a day count; not a number, or outside the calendar, gives nothing.
        try {
            Data = FormatDateTime(QStringLiteral("DD/MM/YYYY"), StrToFloat(Data));
        } catch (const EConvertError&) {
            Data.clear();
        }
    }
    return Data;
}

QString TConversao::FValidaTelefone(const QString& Tel)
{
    QString s = FRemoveCaracter(Trim(Tel));
    // Leading zeros shrink to a single one, which the trunk-prefix step below then drops.
    qsizetype zeros = 0;
    while (zeros < s.size() && s.at(zeros) == QLatin1Char('0'))
        ++zeros;
    if (zeros > 1)
        s.remove(0, zeros - 1);
    s.remove(QLatin1Char(' '));
    if (s.size() == 8)
        s.prepend(QLatin1String("31"));
    if (s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    return s;
}

QString TConversao::FRemoveCaracter(const QString& Valor)
{
    QString s = Valor;
    for (const char c : {'-', '.', '/', '\''})
        s = CutAtEach(s, QLatin1Char(c), QString(), 100);
    return s;
}

QString TConversao::FBarraPonto(const QString& Valor)
{
    return SwapSeparator(Valor, QString(), QLatin1Char('/'), QLatin1Char('.'));
}

QString TConversao::FVirgulaPonto(const QString& Valor)
{
    return SwapSeparator(Valor, QStringLiteral("0,00"), QLatin1Char(','), QLatin1Char('.'));
}

QString TConversao::FPontoVirgula(const QString& Valor)
{
    return SwapSeparator(Valor, QStringLiteral("0.00"), QLatin1Char('.'), QLatin1Char(','));
}

QString TConversao::FRetiraAcento(const QString& Valor)
{
    QString s = UpperCase(Valor);
    for (QChar& c : s)
        c = WithoutAccent(c);
    return s;
}

QString TConversao::FRetiraTraco(const QString& Valor)
{
    QString s = Valor;
    s.remove(QLatin1Char('-'));
    return s;
}

QString TConversao::FSoNumero(const QString& MNumero)
{
    return DigitsOf(MNumero);
}

QString TConversao::FRetornaFJ(const QString& sCNPJ_CPF)
{
    return sCNPJ_CPF.size() > 11 ? QStringLiteral("J") : QStringLiteral("F");
}

QString TConversao::RemoveDuploEspaco(const QString& S)
{
    // Each run of blanks keeps its first blank and loses whatever else up to code 32
    // follows it, exactly as a trim of the remainder would; a loop, so that texts with
    // many runs cannot exhaust the stack.
    const QString text = Trim(S);
    const QLatin1String doubleBlank("  ");
    QString result;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(doubleBlank); at >= 0; at = text.indexOf(doubleBlank, from)) {
        result += QStringView(text).mid(from, at + 1 - from);
        from = at;
        while (from < text.size() && text.at(from).unicode() <= 32)
            ++from;
    }
    result += QStringView(text).mid(from);
    return result;
}

QString TConversao::TrataOrdemData(const QString& Data)
{
    return Copy(Data, 7, 2) + QLatin1Char('/') + Copy(Data, 5, 2) + QLatin1Char('/') + Copy(Data, 1, 4);
}
