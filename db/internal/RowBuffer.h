#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "db/Charset.h"
#include "db/internal/FbApi.h"
#include "db/FieldValue.h"

class TIBTransaction;

// The rows a select has fetched so far, each kept as the raw output message, with the
// description of its columns. Rows are packed one after the other, so a long list of
// short rows costs little more than its data.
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

    TRowBuffer(Firebird::IMessageMetadata* metadata, TCharset connectionCharset);
    ~TRowBuffer();
    TRowBuffer(const TRowBuffer&) = delete;
    TRowBuffer& operator=(const TRowBuffer&) = delete;

    Firebird::IMessageMetadata* Metadata() const { return FMetadata; }
    unsigned RowLength() const { return FRowLength; }
    int Count() const { return FCount; }
    // Room for one more row; Commit() keeps it, otherwise it is overwritten.
    unsigned char* Append();
    void Commit() { ++FCount; }
    // Forgets the rows kept so far (a forward-only read keeps only the current one).
    void Discard() { FCount = 0; }
    int IndexOf(const QString& name) const;   // -1 when no column has the name
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    int CharSetId(int column) const;

    bool IsNull(int row, int column) const;
    QString AsString(int row, int column, TIBTransaction* transaction) const;
    int64_t AsInteger(int row, int column, TIBTransaction* transaction) const;
    double AsFloat(int row, int column, TIBTransaction* transaction) const;
    QByteArray AsBytes(int row, int column) const;
    TFieldValue AsValue(int row, int column, TIBTransaction* transaction) const;

private:
    const unsigned char* Row(int row) const;
    QString Text(const TColumn& c, const unsigned char* p) const;
    QString BlobText(const TColumn& c, const unsigned char* p, TIBTransaction* transaction) const;

    Firebird::IMessageMetadata* FMetadata;
    TCharset FConnectionCharset;
    unsigned FRowLength;
    std::vector<TColumn> FColumns;
    std::vector<unsigned char> FData;
    int FCount = 0;
};
