#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "db/FieldValue.h"
#include "db/ParamScanner.h"
#include "runtime/DateTime.h"

namespace Firebird {
class IMessageMetadata;
class ITransaction;
}  // namespace Firebird

class TIBDatabase;
class TIBQuery;
class TRowBuffer;
class TQueryDatabaseGate;
class TQueryFieldGate;
class TQueryTextGate;

// The statement text of a query, replaced whole, cleared or built line by line.
// Any change closes the query.
class TSQLText {
public:
    explicit TSQLText(TIBQuery& owner) : FOwner(owner) {}
    void Clear();
    void Add(const QString& line);
    void SetText(const QString& text);
    QString Text() const { return FLines.join(QLatin1Char('\n')); }

private:
    TIBQuery& FOwner;
    QStringList FLines;
};

// A named parameter's value; set it before Open or ExecSQL.
class TParam {
public:
    enum class Kind { Null, Text, Float, Integer, Date, Bytes };
    explicit TParam(QString name) : FName(std::move(name)) {}
    const QString& Name() const { return FName; }
    void SetAsString(const QString& v)
    {
        FKind = Kind::Text;
        FText = v;
    }
    void SetAsFloat(double v)
    {
        FKind = Kind::Float;
        FFloat = v;
    }
    void SetAsInteger(int64_t v)
    {
        FKind = Kind::Integer;
        FInteger = v;
    }
    void SetAsDate(TDateTime v)
    {
        FKind = Kind::Date;
        FFloat = v;
    }
    // Raw bytes (character set OCTETS), such as a row's RDB$DB_KEY.
    void SetAsBytes(const QByteArray& v)
    {
        FKind = Kind::Bytes;
        FBytes = v;
    }
    // A value as a column gave it, to be written back exactly: a float as the double it
    // is, a whole number as such, a decimal and a text as text the server converts.
    void SetAsValue(const TFieldValue& v);
    void Clear() { FKind = Kind::Null; }
    Kind ValueKind() const { return FKind; }
    const QString& Text() const { return FText; }
    const QByteArray& Bytes() const { return FBytes; }
    double Float() const { return FFloat; }
    int64_t Integer() const { return FInteger; }

private:
    QString FName;
    Kind FKind = Kind::Null;
    QString FText;
    QByteArray FBytes;
    double FFloat = 0;
    int64_t FInteger = 0;
};

// A column of the current row.
class TField {
public:
    TField(const TIBQuery& q, int index) : FQuery(q), FIndex(index) {}
    bool IsNull() const;
    QString AsString() const;   // null reads as empty text
    int64_t AsInteger() const;  // raises EConvertError when the value is not a whole number
    double AsFloat() const;
    QByteArray AsBytes() const;   // a text column's bytes as stored, such as RDB$DB_KEY
    TFieldValue AsValue() const;  // the value exactly, with its kind

private:
    // The column's value in the current row; empty when no row is current.
    template <class T>
    T Read(T (TRowBuffer::*read)(int, int) const) const;

    const TIBQuery& FQuery;
    int FIndex;
};

// A statement object bound to a connection, running in its default transaction (started
// when inactive). A select is opened and its rows visited first to last; its rows are
// kept once fetched, so the record count is complete after Last.
class TIBQuery {
public:
    explicit TIBQuery(TIBDatabase* db = nullptr);
    ~TIBQuery();
    TIBQuery(const TIBQuery&) = delete;
    TIBQuery& operator=(const TIBQuery&) = delete;

    void SetDatabase(TIBDatabase* db);
    TIBDatabase* Database() const { return FDatabase; }

    TSQLText& SQL() { return FSQL; }
    // Off: the text keeps its ":NAME" words (block variables) and its "?" markers are the
    // parameters, named "1", "2", ... by position.
    void SetParamCheck(bool value);
    // On: only the current row is kept, for long reads visited once from first to last.
    void SetUnidirectional(bool value) { FUnidirectional = value; }
    // On, with Unidirectional: the rows are fetched on a thread of their own a little ahead
    // of Next, so that the caller's work on each row overlaps the server's on the next.
    // Nothing else may use the connection until the rows end or the query is closed.
    void SetReadAhead(bool value) { FReadAhead = value; }
    // Raises EDatabaseError naming the parameter when the text has none of that name.
    TParam& ParamByName(const QString& name);
    int ParamCount();

    // Compiles the text on the server without running it: what the server refuses in it
    // raises EDatabaseError, as Open or ExecSQL would.
    void Prepare();
    void Open();
    void ExecSQL();
    void Close();
    bool Active() const { return FActive; }

    bool Eof() const { return FEof; }
    void First();
    void Next();
    void Last();
    int RecordCount() const;

    TField FieldByName(const QString& name) const;  // raises when the column is unknown
    int FieldCount() const;
    TField Fields(int index) const;  // by position, from 0

private:
    friend TQueryDatabaseGate;
    friend TQueryFieldGate;
    friend TQueryTextGate;

    // The prepared statement, its parameters' message, the cursor and the rows fetched.
    struct TImpl;

    void SQLChanged();
    void Unprepare();  // the connection is closing: give the statement back
    const TRowBuffer& Rows() const;
    int CurrentRow() const { return FRow; }
    void Parse();
    Firebird::ITransaction* PrepareStatement();
    Firebird::IMessageMetadata* Bind();
    bool FetchOne();
    void CloseCursor();

    TIBDatabase* FDatabase = nullptr;
    TSQLText FSQL{*this};
    bool FParsed = false;
    bool FParamCheck = true;
    bool FUnidirectional = false;
    bool FReadAhead = false;
    int FFetched = 0;
    TScannedSql FScanned;
    std::vector<TParam> FParams;
    std::vector<std::size_t> FMarkerParams;  // each marker's parameter in FParams, in text order
    std::unique_ptr<TImpl> FImpl;
    bool FActive = false;
    bool FEof = true;
    int FRow = -1;
};
