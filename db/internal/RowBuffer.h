#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "db/Charset.h"
#include "db/FieldValue.h"
#include "db/internal/BlobReader.h"

// The rows a select has fetched so far, each kept as the raw output message, with the
// description of its columns. Rows are packed one after the other, so a long list of
// short rows costs little more than its data. Blob columns are read when asked for.
class TRowBuffer {
public:
    struct TColumn {
        QString Name;
        unsigned Type = 0;
        int SubType = 0;
        unsigned Length = 0;
        int Scale = 0;
        unsigned CharSet = 0;
        unsigned Offset = 0;
        unsigned NullOffset = 0;
    };

    TRowBuffer(Firebird::IMessageMetadata* metadata, TCharset connectionCharset, TBlobReader readBlob);
    TRowBuffer(const TRowBuffer&) = delete;
    TRowBuffer& operator=(const TRowBuffer&) = delete;

    Firebird::IMessageMetadata* Metadata() const { return FMetadata.get(); }
    unsigned RowLength() const { return FRowLength; }
    int Count() const { return FCount; }
    // Room for one more row; Commit() keeps it, otherwise it is overwritten.
    unsigned char* Append();
    void Commit() { ++FCount; }
    // Forgets the rows kept so far (a forward-only read keeps only the current one).
    void Discard() { FCount = 0; }
    int IndexOf(const QString& name) const;  // -1 when no column has the name
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }

    bool IsNull(int row, int column) const;
    QString AsString(int row, int column) const;
    int64_t AsInteger(int row, int column) const;
    double AsFloat(int row, int column) const;
    QByteArray AsBytes(int row, int column) const;
    TFieldValue AsValue(int row, int column) const;

private:
    // A column's value as stored, in the one form each type of column has in a number.
    struct TStored {
        enum class TKind { Whole, Float, Date, Other } Kind = TKind::Other;
        int64_t Whole = 0;  // before its column's decimal scale
        double Float = 0;   // a float, or a date as TDateTime
    };

    const unsigned char* Row(int row) const;
    TStored Stored(int row, int column) const;
    QString Text(const TColumn& c, const unsigned char* p) const;
    QString BlobText(const TColumn& c, const unsigned char* p) const;

    TFbRef<Firebird::IMessageMetadata> FMetadata;
    TCharset FConnectionCharset;
    TBlobReader FReadBlob;
    unsigned FRowLength;
    std::vector<TColumn> FColumns;
    std::vector<unsigned char> FData;
    int FCount = 0;
};
