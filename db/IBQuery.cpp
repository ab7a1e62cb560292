#include "db/IBQuery.h"

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "db/internal/DatabaseGates.h"
#include "db/internal/FbApi.h"
#include "db/internal/ParamBinder.h"
#include "db/internal/QueryGates.h"
#include "db/internal/ReadAhead.h"
#include "db/internal/RowBuffer.h"
#include "db/internal/StatementCache.h"
#include "db/internal/TransactionGates.h"
#include "runtime/Errors.h"
#include "runtime/Termination.h"

using namespace Firebird;

void TSQLText::Clear()
{
    FLines.clear();
    TQueryTextGate(FOwner).SQLChanged();
}

void TSQLText::Add(const QString& line)
{
    FLines.append(line);
    // Each edit discards the parameters, so their values must be set after the text is complete.
    TQueryTextGate(FOwner).SQLChanged();
}

void TSQLText::SetText(const QString& text)
{
    FLines = QStringList{text};
    TQueryTextGate(FOwner).SQLChanged();
}

void TParam::SetAsValue(const TFieldValue& v)
{
    switch (v.Kind) {
    case TFieldValue::TKind::Null:
        Clear();
        break;
    case TFieldValue::TKind::Text:
    // Decimals travel as text, which keeps digits that a double would round.
    case TFieldValue::TKind::Decimal:
        SetAsString(v.Text);
        break;
    case TFieldValue::TKind::Integer:
        SetAsInteger(v.Integer);
        break;
    case TFieldValue::TKind::Float:
        SetAsFloat(v.Float);
        break;
    }
}

// The row is looked up at each read, so one TField follows the query as it moves. Without a
// current row the result is T(): zero, an empty string or a NULL value.
template <class T>
T TField::Read(T (TRowBuffer::*read)(int, int) const) const
{
    const TQueryFieldGate query(FQuery);
    const int row = query.CurrentRow();
    return row < 0 ? T() : (query.Rows().*read)(row, FIndex);
}

bool TField::IsNull() const
{
    // The row is tested here first, because Read would answer false, not NULL, when there is none.
    return TQueryFieldGate(FQuery).CurrentRow() < 0 || Read(&TRowBuffer::IsNull);
}

QString TField::AsString() const
{
    return Read(&TRowBuffer::AsString);
}

int64_t TField::AsInteger() const
{
    return Read(&TRowBuffer::AsInteger);
}

TFieldValue TField::AsValue() const
{
    return Read(&TRowBuffer::AsValue);
}

QByteArray TField::AsBytes() const
{
    return Read(&TRowBuffer::AsBytes);
}

double TField::AsFloat() const
{
    return Read(&TRowBuffer::AsFloat);
}

// Ends the cursor before the rows it fills, and both before the statement goes back.
struct TIBQuery::TImpl {
    TParamBinder Binder;
    std::unique_ptr<TStatementLease> Statement;
    std::unique_ptr<TRowBuffer> Rows;
    std::unique_ptr<TRowBuffer> SpareRows;  // a closed statement's one-row buffer, for its next Open
    TFbRef<IResultSet> Cursor;
    // After Cursor, which its thread uses: it stops first.
    std::unique_ptr<TReadAhead> Ahead;
};

TIBQuery::TIBQuery(TIBDatabase* db) : FImpl(std::make_unique<TImpl>())
{
    SetDatabase(db);
}

TIBQuery::~TIBQuery()
{
    SetDatabase(nullptr);
}

void TIBQuery::SetDatabase(TIBDatabase* db)
{
    if (db == FDatabase)
        return;
    // Must run while FDatabase is still the old one: closing the cursor uses its character set,
    // and the statement belongs to its cache.
    Unprepare();
    if (FDatabase)
        TDatabaseQueryGate(*FDatabase).Unregister(this);
    FDatabase = db;
    if (FDatabase)
        TDatabaseQueryGate(*FDatabase).Register(this);
}

// Needs an open query, since the buffer is dereferenced untested.
const TRowBuffer& TIBQuery::Rows() const
{
    return *FImpl->Rows;
}

void TIBQuery::SQLChanged()
{
    // Close may itself set a row buffer aside in SpareRows, so the spare is dropped afterwards;
    // its columns describe the old statement.
    Close();
    FImpl->SpareRows.reset();
    FImpl->Statement.reset();
    FParsed = false;
    FParams.clear();
    FMarkerParams.clear();
    FImpl->Binder.Reset();
}

void TIBQuery::Parse()
{
    if (FParsed)
        return;
    FScanned = FParamCheck ? ScanParams(FSQL.Text()) : ScanPositionalParams(FSQL.Text());
    FParams.clear();
    FMarkerParams.clear();
    for (const QString& name : FScanned.Markers) {
        // A name used several times becomes one parameter: the markers A, B, A give the parameters
        // A, B and the indexes 0, 1, 0.
        std::size_t index = 0;
        while (index < FParams.size() && FParams[index].Name() != name)
            ++index;
        if (index == FParams.size())
            FParams.emplace_back(name);
        FMarkerParams.push_back(index);
    }
    FParsed = true;
}

// The reference returned is valid until SQLChanged clears the list.
TParam& TIBQuery::ParamByName(const QString& name)
{
    Parse();
    for (TParam& p : FParams)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw EDatabaseError(QStringLiteral("O parâmetro %1 não existe no comando.").arg(name));
}

void TIBQuery::SetParamCheck(bool value)
{
    // The two scans find different parameters, so a real change starts over, while setting the
    // same value keeps the values already assigned.
    if (value != FParamCheck) {
        FParamCheck = value;
        SQLChanged();
    }
}

int TIBQuery::ParamCount()
{
    Parse();
    return static_cast<int>(FParams.size());
}

void TIBQuery::Prepare()
{
    PrepareStatement();
}

ITransaction* TIBQuery::PrepareStatement()
{
    if (!FDatabase)
        throw EDatabaseError(QStringLiteral("O comando não está ligado a um banco de dados."));
    if (!FDatabase->Connected())
        throw EDatabaseError(QStringLiteral("O banco de dados não está conectado."));
    Parse();
    if (FScanned.Sql.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("O comando está vazio."));
    ITransaction* transaction = TTransactionQueryGate(FDatabase->DefaultTransaction()).EnsureHandle();
    if (!FImpl->Statement) {
        const TDatabaseQueryGate db(*FDatabase);
        FImpl->Statement = db.Statements().Lease(db.Handle(), EncodeText(FScanned.Sql, FDatabase->Charset()),
                                                 transaction);
    }
    return transaction;
}

IMessageMetadata* TIBQuery::Bind()
{
    // One entry per marker, in the order of the text, so a repeated parameter is sent once for
    // each place it appears.
    std::vector<const TParam*> values;
    values.reserve(FMarkerParams.size());
    for (const std::size_t index : FMarkerParams)
        values.push_back(&FParams[index]);
    return FImpl->Binder.Bind(FImpl->Statement->Statement(), values, FDatabase->Charset());
}

void TIBQuery::Open()
{
    if (FActive)
        return;
    CheckTermination();
    ITransaction* transaction = PrepareStatement();
    IStatement* statement = FImpl->Statement->Statement();
    IMessageMetadata* in = Bind();
    TFbStatus status(FDatabase->Charset());
    // A statement opened again keeps its columns: their description is read once.
    std::unique_ptr<TRowBuffer> rows = std::move(FImpl->SpareRows);
    if (!rows) {
        TFbRef<IMessageMetadata> out(statement->getOutputMetadata(&status));
        status.Check();
        // Rows never outlive the query's database: changing it closes the query.
        TIBDatabase& db = *FDatabase;
        rows = std::make_unique<TRowBuffer>(out.get(), db.Charset(), [&db](ISC_QUAD id) {
            ITransaction* transaction = TTransactionQueryGate(db.DefaultTransaction()).EnsureHandle();
            return ReadBlob(TDatabaseQueryGate(db).Handle(), transaction, id, db.Charset());
        });
    }
    TFbRef<IResultSet> cursor(
        statement->openCursor(&status, transaction, in, in ? FImpl->Binder.Buffer() : nullptr, rows->Metadata(), 0));
    status.Check();
    FImpl->Cursor = std::move(cursor);
    FImpl->Rows = std::move(rows);
    if (FReadAhead && FUnidirectional) {
        IResultSet* const fetching = FImpl->Cursor.get();
        const TCharset charset = FDatabase->Charset();
        FImpl->Ahead = std::make_unique<TReadAhead>(FImpl->Rows->RowLength(), [fetching, charset](unsigned char* row) {
            TFbStatus fetched(charset);
            const int rc = fetching->fetchNext(&fetched, row);
            if (rc == IStatus::RESULT_OK)
                return true;
            if (rc != IStatus::RESULT_NO_DATA)
                fetched.Check();
            return false;
        });
    }
    FActive = true;
    FRow = -1;
    FFetched = 0;
    FEof = !FetchOne();
    if (!FEof)
        FRow = 0;
}

// Adds one row to the buffer and returns whether there was one. Commit follows only a successful
// fetch, so the room Append gave does not count as a row at the end or on an error. At the end the
// cursor is closed but the rows stay readable, and later calls return false at once.
bool TIBQuery::FetchOne()
{
    if (!FImpl->Cursor)
        return false;
    CheckTermination();
    TRowBuffer& rows = *FImpl->Rows;
    if (FImpl->Ahead) {
        if (!FImpl->Ahead->Next(rows.Append())) {
            CloseCursor();
            return false;
        }
        rows.Commit();
        ++FFetched;
        return true;
    }
    TFbStatus status(FDatabase->Charset());
    const int rc = FImpl->Cursor->fetchNext(&status, rows.Append());
    if (rc == IStatus::RESULT_OK) {
        rows.Commit();
        ++FFetched;
        return true;
    }
    if (rc == IStatus::RESULT_NO_DATA) {
        CloseCursor();
        return false;
    }
    status.Check();
    return false;
}

void TIBQuery::CloseCursor()
{
    // The read-ahead thread fetches from the cursor, so it must stop before the cursor ends.
    FImpl->Ahead.reset();
    if (!FImpl->Cursor)
        return;
    TFbStatus status(FDatabase->Charset());
    FImpl->Cursor.End(status);
}

void TIBQuery::ExecSQL()
{
    Close();
    CheckTermination();
    ITransaction* transaction = PrepareStatement();
    TIBTransaction& owner = FDatabase->DefaultTransaction();
    switch (FImpl->Statement->Type()) {
    case isc_info_sql_stmt_commit:
        owner.Commit();
        return;
    case isc_info_sql_stmt_rollback:
        owner.Rollback();
        return;
    default:
        break;
    }
    IMessageMetadata* in = Bind();
    TFbStatus status(FDatabase->Charset());
    FImpl->Statement->Statement()->execute(&status, transaction, in, in ? FImpl->Binder.Buffer() : nullptr, nullptr,
                                           nullptr);
    status.Check();
}

void TIBQuery::Close()
{
    CloseCursor();
    // Kept for the next Open only when it holds one row's room, so that memory stays flat.
    if (FImpl->Rows && FImpl->Rows->Count() <= 1) {
        // Moving the buffer out leaves Rows empty, so the reset below frees only buffers that are
        // not kept.
        FImpl->Rows->Discard();
        FImpl->SpareRows = std::move(FImpl->Rows);
    }
    FImpl->Rows.reset();
    FActive = false;
    FEof = true;
    FRow = -1;
}

void TIBQuery::Unprepare()
{
    SQLChanged();
}

// Rewinds within the buffered rows without running the statement again; a unidirectional query
// holds only its current row and stays on it.
void TIBQuery::First()
{
    if (!FActive)
        return;
    FRow = FImpl->Rows->Count() > 0 ? 0 : -1;
    FEof = FRow < 0;
}

void TIBQuery::Next()
{
    if (!FActive || FEof)
        return;
    if (FUnidirectional) {
        // Discarded before the fetch, so the new row takes index 0 and the buffer does not grow.
        FImpl->Rows->Discard();
        if (FetchOne())
            FRow = 0;
        else
            FEof = true;
        return;
    }
    // Fetches only past the buffered rows: with three buffered, moving from 1 to 2 needs no fetch,
    // moving on from 2 does. At the end FRow stays on the last row.
    if (FRow + 1 < FImpl->Rows->Count() || FetchOne())
        ++FRow;
    else
        FEof = true;
}

void TIBQuery::Last()
{
    if (!FActive)
        return;
    // Every remaining row is fetched and kept in memory. With an empty result, FRow below becomes
    // -1.
    while (FetchOne()) {
    }
    FRow = FImpl->Rows->Count() - 1;
    FEof = true;
}

// Counts the rows fetched so far, not those the statement will give: 1 right after opening a
// non-empty result, the full number once the end is reached.
int TIBQuery::RecordCount() const
{
    return FImpl->Rows ? FFetched : 0;
}

TField TIBQuery::FieldByName(const QString& name) const
{
    // An empty result still has its columns, so the lookup works there; a closed query has none
    // and raises.
    const int index = FImpl->Rows ? FImpl->Rows->IndexOf(name) : -1;
    if (index < 0)
        throw EDatabaseError(QStringLiteral("O campo %1 não existe no resultado do comando.").arg(name));
    return TField(*this, index);
}

int TIBQuery::FieldCount() const
{
    return FImpl->Rows ? FImpl->Rows->ColumnCount() : 0;
}

TField TIBQuery::Fields(int index) const
{
    // The index counts from 0, the message from 1.
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("O resultado do comando não tem a coluna %1.").arg(index + 1));
    return TField(*this, index);
}
