/*
 * Converts text between Qt's UTF-16 and the bytes of a connection's character set, and maps a
 * configured set name to TCharset and on to its canonical name and number. UTF-8 goes through Qt;
 * the other two sets share the kHigh table, which is searched when encoding and indexed when
 * decoding, so both directions stay in step. Text that cannot be encoded raises EConvertError
 * rather than being sent altered.
 */
#include "db/Charset.h"

#include "runtime/Errors.h"

namespace {

// Code page 1252 differs from Latin-1 only in 0x80..0x9F. The five bytes Windows leaves
// undefined map to the C1 control of the same number, as Windows itself does.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Returns the byte, or -1 when code page 1252 has none. Only the table yields 0x80 to 0x9F: U+20AC
// sits at index 0 and gives 0x80, while U+0080 is not in the table and gives -1.
int EncodeCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

QString Hex(uint code)
{
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

QString Describe(const QString& text, int at)
{
    // A character beyond the first 65536 takes two UTF-16 units; name it whole.
    const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
    const QString character = text.mid(at, pair ? 2 : 1);
    const uint code = pair ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) : text.at(at).unicode();
    const QString shown = text.size() > 60 ? text.left(60) + QStringLiteral("...") : text;
    // The multi-argument arg fills every place in one pass, so a "%1" inside the user's text stays
    // as it is.
    return QStringLiteral(
               "O caractere \"%1\" (U+%2) na posição %3 de \"%4\" não existe no conjunto de caracteres WIN1252 do banco de dados.")
        .arg(character, Hex(code), QString::number(at + 1), shown);
}

}  // namespace

TCharset CharsetFromName(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (n.isEmpty() || n == QLatin1String("WIN1252"))
        return TCharset::Win1252;
    if (n == QLatin1String("UTF8") || n == QLatin1String("UTF-8"))
        return TCharset::Utf8;
    if (n == QLatin1String("NONE"))
        return TCharset::None;
    throw EDatabaseError(
        QStringLiteral("Conjunto de caracteres de conexão não suportado: %1 (use WIN1252, UTF8 ou NONE).").arg(name));
}

QString CharsetName(TCharset cs)
{
    switch (cs) {
    case TCharset::Utf8:
        return QStringLiteral("UTF8");
    case TCharset::None:
        return QStringLiteral("NONE");
    case TCharset::Win1252:
        break;
    }
    return QStringLiteral("WIN1252");
}

unsigned CharsetId(TCharset cs)
{
    switch (cs) {
    case TCharset::Utf8:
        return kCharsetIdUtf8;
    case TCharset::None:
        return kCharsetIdNone;
    case TCharset::Win1252:
        break;
    }
    return kCharsetIdWin1252;
}

QByteArray EncodeText(const QString& text, TCharset cs)
{
    if (cs == TCharset::Utf8) {
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // A high surrogate needs a low one after it, and a low one needs a high one before it.
            // toUtf8 would replace a lone half instead of failing.
            const bool paired = c.isHighSurrogate()
                                    ? (i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                                    : !c.isLowSurrogate() || (i > 0 && text.at(i - 1).isHighSurrogate());
            if (!paired)
                throw EConvertError(QStringLiteral("O texto \"%1\" tem um caractere inválido (U+%2) na posição %3.")
                                        .arg(text, Hex(c.unicode()), QString::number(i + 1)));
        }
        return text.toUtf8();
    }
    QByteArray out;
    // One byte per UTF-16 unit is enough: surrogates are not in the table, so a character beyond
    // the first 65536 raises at its first half.
    out.resize(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const int b = EncodeCp1252(text.at(i).unicode());
        if (b < 0)
            throw EConvertError(Describe(text, i));
        out[i] = static_cast<char>(b);
    }
    return out;
}

QString DecodeText(const char* data, int length, TCharset cs)
{
    if (cs == TCharset::Utf8)
        return QString::fromUtf8(data, length);
    QString out(length, Qt::Uninitialized);
    QChar* p = out.data();
    for (int i = 0; i < length; ++i) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
        // the table.
        const unsigned char b = static_cast<unsigned char>(data[i]);
        p[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}
