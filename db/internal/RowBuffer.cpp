/*
 * Keeps fetched rows as raw messages in one growing block and converts a column only when it is
 * asked for. The constructor copies each column's type, scale and offsets out of the metadata, and
 * the readers use them to find a value inside its row. Numbers and dates pass through Stored,
 * which reduces the column types to a few forms that AsValue, AsInteger and AsFloat build on; text
 * and blobs are decoded by character set. A row is written through Append and counts only after
 * Commit.
 */
#include "db/internal/RowBuffer.h"

#include <cmath>
#include <cstring>

#include "db/internal/FbDateTime.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "runtime/TextUtils.h"

using namespace Firebird;

namespace {

// Copies the bytes instead of casting the pointer, because a value's place in the packed rows need
// not be aligned for T.
template <class T>
T Load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

double Scaled(int64_t v, int scale)
{
    return scale == 0 ? static_cast<double>(v) : static_cast<double>(v) * std::pow(10.0, scale);
}

// Gives the exact decimal digits, which a double could not hold for every 64-bit value. With scale
// -2, 12345 becomes 123.45; -5 has one digit, gets two zeros in front (005) and becomes -0.05. A
// scale of zero or more stays an integer: 7 with scale 2 is 700.
TFieldValue ScaledValue(int64_t v, int scale)
{
    TFieldValue value;
    if (scale >= 0) {
        value.Kind = TFieldValue::TKind::Integer;
        value.Integer = v;
        for (int i = 0; i < scale; ++i)
            value.Integer *= 10;
        return value;
    }
    const bool negative = v < 0;
    // The sign is removed in unsigned arithmetic because the lowest int64_t has no positive
    // counterpart and negating it directly would overflow.
    QString digits = QString::number(negative ? -static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
    const int places = -scale;
    if (digits.size() <= places)
        digits = QString(places - digits.size() + 1, QLatin1Char('0')) + digits;
    digits.insert(digits.size() - places, QLatin1Char('.'));
    value.Kind = TFieldValue::TKind::Decimal;
    value.Text = negative ? QLatin1Char('-') + digits : digits;
    return value;
}

}  // namespace

TRowBuffer::TRowBuffer(IMessageMetadata* metadata, TCharset connectionCharset, TBlobReader readBlob)
    : FMetadata(metadata), FConnectionCharset(connectionCharset), FReadBlob(std::move(readBlob))
{
    // The statement keeps its own reference to the description.
    FMetadata->addRef();
    TFbStatus status;
    FRowLength = FMetadata->getMessageLength(&status);
    const unsigned n = FMetadata->getCount(&status);
    status.Check();
    FColumns.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        TColumn& c = FColumns[i];
        const char* alias = FMetadata->getAlias(&status, i);
        c.Name = QString::fromUtf8(alias && *alias ? alias : FMetadata->getField(&status, i));
        // The low bit only says that the column may be null; without clearing it, a nullable
        // column would match none of the SQL_ constants compared later.
        c.Type = FMetadata->getType(&status, i) & ~1u;
        c.SubType = FMetadata->getSubType(&status, i);
        c.Length = FMetadata->getLength(&status, i);
        c.Scale = FMetadata->getScale(&status, i);
        c.CharSet = FMetadata->getCharSet(&status, i);
        c.Offset = FMetadata->getOffset(&status, i);
        c.NullOffset = FMetadata->getNullOffset(&status, i);
        status.Check();
    }
}

// The pointer is good only until the next Append, since growing may move the block. Growth at
// least doubles it: with rows of 100 bytes it goes 100, 200, 400, so the fourth row needs no
// allocation. After Discard the same memory is filled again from its start.
unsigned char* TRowBuffer::Append()
{
    const size_t need = (static_cast<size_t>(FCount) + 1) * FRowLength;
    if (FData.size() < need)
        FData.resize(std::max(need, FData.size() * 2));
    return FData.data() + static_cast<size_t>(FCount) * FRowLength;
}

int TRowBuffer::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const unsigned char* TRowBuffer::Row(int row) const
{
    return FData.data() + static_cast<size_t>(row) * FRowLength;
}

bool TRowBuffer::IsNull(int row, int column) const
{
    const unsigned char* r = Row(row);
    // The flag is a 16-bit number beside the data, and the value's own bytes mean nothing when it
    // is not zero.
    return Load<int16_t>(r + FColumns[column].NullOffset) != 0;
}

QString TRowBuffer::Text(const TColumn& c, const unsigned char* p) const
{
    // Columns of character set NONE or OCTETS hold the bytes the stores' programs wrote,
    // which are in the connection's character set.
    const TCharset cs = c.CharSet == kCharsetIdUtf8      ? TCharset::Utf8
                        : c.CharSet == kCharsetIdWin1252 ? TCharset::Win1252
                                                         : FConnectionCharset;
    if (c.Type == SQL_VARYING) {
        const uint16_t len = Load<uint16_t>(p);
        return DecodeText(reinterpret_cast<const char*>(p + 2), len, cs);
    }
    // A fixed-length column has no length prefix, so its full declared length is decoded, padding
    // included.
    return DecodeText(reinterpret_cast<const char*>(p), static_cast<int>(c.Length), cs);
}

QString TRowBuffer::BlobText(const TColumn& c, const unsigned char* p) const
{
    // The row holds only the blob's 8-byte id; the contents are fetched through the reader on each
    // call and not kept here.
    const QByteArray bytes = FReadBlob(Load<ISC_QUAD>(p));
    const TCharset cs = c.CharSet == kCharsetIdUtf8 ? TCharset::Utf8 : FConnectionCharset;
    return DecodeText(bytes.constData(), bytes.size(), cs);
}

QString TRowBuffer::AsString(int row, int column) const
{
    if (IsNull(row, column))
        return QString();
    const TColumn& c = FColumns[column];
    const unsigned char* p = Row(row) + c.Offset;
    switch (c.Type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return Text(c, p);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // AsValue calls back here for what is not a number, but these types come out of Stored as
        // Whole or Float, so the two never call each other endlessly.
        return AsValue(row, column).DisplayText();
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
        return DateToStr(Stored(row, column).Float);
    case SQL_BOOLEAN:
        return *p ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_BLOB:
        return BlobText(c, p);
    default:
        throw EDatabaseError(
            QStringLiteral("O campo %1 tem um tipo de dado que a ferramenta não lê (%2).").arg(c.Name).arg(c.Type));
    }
}

// Returns the stored bytes with no character set applied; a null and a column that is not text
// both give an empty array.
QByteArray TRowBuffer::AsBytes(int row, int column) const
{
    const TColumn& c = FColumns[column];
    if (IsNull(row, column) || (c.Type != SQL_TEXT && c.Type != SQL_VARYING))
        return QByteArray();
    const unsigned char* p = Row(row) + c.Offset;
    if (c.Type == SQL_VARYING)
        return QByteArray(reinterpret_cast<const char*>(p + 2), Load<uint16_t>(p));
    return QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(c.Length));
}

// Does not look at the null flag, so callers test IsNull first. Text, booleans, blobs and unknown
// types come back as Other, which sends the caller to the text form.
TRowBuffer::TStored TRowBuffer::Stored(int row, int column) const
{
    const TColumn& c = FColumns[column];
    const unsigned char* p = Row(row) + c.Offset;
    using K = TStored::TKind;
    switch (c.Type) {
    case SQL_SHORT:
        return {K::Whole, Load<int16_t>(p)};
    case SQL_LONG:
        return {K::Whole, Load<int32_t>(p)};
    case SQL_INT64:
        return {K::Whole, Load<int64_t>(p)};
    case SQL_FLOAT:
        return {K::Float, 0, Load<float>(p)};
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return {K::Float, 0, Load<double>(p)};
    case SQL_TYPE_DATE:
        return {K::Date, 0, FbDateToDateTime(Load<int32_t>(p))};
    case SQL_TIMESTAMP:
        return {K::Date, 0, FbTimestampToDateTime(Load<int32_t>(p), Load<uint32_t>(p + 4))};
    default:
        return {};
    }
}

TFieldValue TRowBuffer::AsValue(int row, int column) const
{
    TFieldValue value;
    if (IsNull(row, column))
        return value;
    const TStored stored = Stored(row, column);
    if (stored.Kind == TStored::TKind::Whole)
        return ScaledValue(stored.Whole, FColumns[column].Scale);
    if (stored.Kind == TStored::TKind::Float) {
        value.Kind = TFieldValue::TKind::Float;
        value.Float = stored.Float;
        return value;
    }
    value.Kind = TFieldValue::TKind::Text;
    value.Text = AsString(row, column);
    return value;
}

int64_t TRowBuffer::AsInteger(int row, int column) const
{
    if (IsNull(row, column))
        return 0;
    const TStored stored = Stored(row, column);
    // An unscaled integer skips the double, which is exact only up to 2^53. The rest is rounded,
    // halves away from zero: 250 with scale -2 is 2.5 and gives 3.
    if (stored.Kind == TStored::TKind::Whole && FColumns[column].Scale == 0)
        return stored.Whole;
    if (stored.Kind == TStored::TKind::Whole || stored.Kind == TStored::TKind::Float)
        return std::llround(AsFloat(row, column));
    // Trimmed because a fixed-length text column is padded with blanks.
    return StrToInt64(Trim(AsString(row, column)));
}

double TRowBuffer::AsFloat(int row, int column) const
{
    if (IsNull(row, column))
        return 0;
    const TStored stored = Stored(row, column);
    switch (stored.Kind) {
    case TStored::TKind::Whole:
        return Scaled(stored.Whole, FColumns[column].Scale);
    case TStored::TKind::Float:
    case TStored::TKind::Date:
        return stored.Float;
    case TStored::TKind::Other:
        break;
    }
    return StrToFloat(AsString(row, column));
}
