#include "db/IBQuery.h"

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "db/internal/FbApi.h"
#include "db/internal/ParamBinder.h"
#include "db/internal/RowBuffer.h"
#include "db/internal/StatementCache.h"
#include "runtime/Errors.h"
#include "runtime/Termination.h"

using namespace Firebird;

void TSQLText::Clear()
{
    FLines.clear();
    FOwner.SQLChanged();
}

void TSQLText::Add(const QString& line)
{
    FLines.append(line);
    FOwner.SQLChanged();
}

void TSQLText::SetText(const QString& text)
{
    FLines = QStringList{text};
    FOwner.SQLChanged();
}

void TParam::SetAsValue(const TFieldValue& v)
{
    switch (v.Kind) {
    case TFieldValue::TKind::Null:
        Clear();
        break;
    case TFieldValue::TKind::Text:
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

bool TField::IsNull() const
{
    const int row = FQuery.CurrentRow();
    return row < 0 || FQuery.Rows().IsNull(row, FIndex);
}

QString TField::AsString() const
{
    const int row = FQuery.CurrentRow();
    if (row < 0)
        return QString();
    return FQuery.Rows().AsString(row, FIndex);
}

int64_t TField::AsInteger() const
{
    const int row = FQuery.CurrentRow();
    if (row < 0)
        return 0;
    return FQuery.Rows().AsInteger(row, FIndex);
}

TFieldValue TField::AsValue() const
{
    const int row = FQuery.CurrentRow();
    return row < 0 ? TFieldValue() : FQuery.Rows().AsValue(row, FIndex);
}

QByteArray TField::AsBytes() const
{
    const int row = FQuery.CurrentRow();
    return row < 0 ? QByteArray() : FQuery.Rows().AsBytes(row, FIndex);
}

double TField::AsFloat() const
{
    const int row = FQuery.CurrentRow();
    if (row < 0)
        return 0;
    return FQuery.Rows().AsFloat(row, FIndex);
}

TIBQuery::TIBQuery(TIBDatabase* db) : FBinder(std::make_unique<TParamBinder>())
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
    Unprepare();
    if (FDatabase)
        FDatabase->UnregisterQuery(this);
    FDatabase = db;
    if (FDatabase)
        FDatabase->RegisterQuery(this);
}

void TIBQuery::SQLChanged()
{
    Close();
    FSpareRows.reset();
    FStatement.reset();
    FParsed = false;
    FParams.clear();
    FMarkerParams.clear();
    FBinder->Reset();
}

void TIBQuery::Parse()
{
    if (FParsed)
        return;
    FScanned = FParamCheck ? ScanParams(FSQL.Text()) : ScanPositionalParams(FSQL.Text());
    FParams.clear();
    FMarkerParams.clear();
    for (const QString& name : FScanned.Markers) {
        std::size_t index = 0;
        while (index < FParams.size() && FParams[index].Name() != name)
            ++index;
        if (index == FParams.size())
            FParams.emplace_back(name);
        FMarkerParams.push_back(index);
    }
    FParsed = true;
}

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

ITransaction* TIBQuery::Prepare()
{
    if (!FDatabase)
        throw EDatabaseError(QStringLiteral("O comando não está ligado a um banco de dados."));
    if (!FDatabase->Connected())
        throw EDatabaseError(QStringLiteral("O banco de dados não está conectado."));
    Parse();
    if (FScanned.Sql.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("O comando está vazio."));
    ITransaction* transaction = FDatabase->DefaultTransaction().EnsureHandle();
    if (!FStatement)
        FStatement = FDatabase->Statements().Lease(EncodeText(FScanned.Sql, FDatabase->Charset()), transaction);
    return transaction;
}

IMessageMetadata* TIBQuery::Bind()
{
    std::vector<const TParam*> values;
    values.reserve(FMarkerParams.size());
    for (const std::size_t index : FMarkerParams)
        values.push_back(&FParams[index]);
    return FBinder->Bind(FStatement->Statement(), values, FDatabase->Charset());
}

void TIBQuery::Open()
{
    if (FActive)
        return;
    CheckTermination();
    ITransaction* transaction = Prepare();
    IStatement* statement = FStatement->Statement();
    IMessageMetadata* in = Bind();
    TFbStatus status(FDatabase->Charset());
    // A statement opened again keeps its columns: their description is read once.
    std::unique_ptr<TRowBuffer> rows = std::move(FSpareRows);
    if (!rows) {
        TFbRef<IMessageMetadata> out(statement->getOutputMetadata(&status));
        status.Check();
        // Rows never outlive the query's database: changing it closes the query.
        TIBDatabase& db = *FDatabase;
        rows = std::make_unique<TRowBuffer>(out.get(), db.Charset(), [&db](ISC_QUAD id) {
            return ReadBlob(db.Handle(), db.DefaultTransaction().EnsureHandle(), id, db.Charset());
        });
    }
    TFbRef<IResultSet> cursor(
        statement->openCursor(&status, transaction, in, in ? FBinder->Buffer() : nullptr, rows->Metadata(), 0));
    status.Check();
    FCursor = std::move(cursor);
    FRows = std::move(rows);
    FActive = true;
    FRow = -1;
    FFetched = 0;
    FEof = !FetchOne();
    if (!FEof)
        FRow = 0;
}

bool TIBQuery::FetchOne()
{
    if (!FCursor)
        return false;
    CheckTermination();
    TFbStatus status(FDatabase->Charset());
    const int rc = FCursor->fetchNext(&status, FRows->Append());
    if (rc == IStatus::RESULT_OK) {
        FRows->Commit();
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
    if (!FCursor)
        return;
    TFbStatus status(FDatabase->Charset());
    FCursor.End(status);
}

void TIBQuery::ExecSQL()
{
    Close();
    CheckTermination();
    ITransaction* transaction = Prepare();
    TIBTransaction& owner = FDatabase->DefaultTransaction();
    switch (FStatement->Type()) {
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
    FStatement->Statement()->execute(&status, transaction, in, in ? FBinder->Buffer() : nullptr, nullptr, nullptr);
    status.Check();
}

void TIBQuery::Close()
{
    CloseCursor();
    // Kept for the next Open only when it holds one row's room, so that memory stays flat.
    if (FRows && FRows->Count() <= 1) {
        FRows->Discard();
        FSpareRows = std::move(FRows);
    }
    FRows.reset();
    FActive = false;
    FEof = true;
    FRow = -1;
}

void TIBQuery::ReleaseCursor()
{
    Close();
}

void TIBQuery::Unprepare()
{
    SQLChanged();
}

void TIBQuery::First()
{
    if (!FActive)
        return;
    FRow = FRows->Count() > 0 ? 0 : -1;
    FEof = FRow < 0;
}

void TIBQuery::Next()
{
    if (!FActive || FEof)
        return;
    if (FUnidirectional) {
        FRows->Discard();
        if (FetchOne())
            FRow = 0;
        else
            FEof = true;
        return;
    }
    if (FRow + 1 < FRows->Count() || FetchOne())
        ++FRow;
    else
        FEof = true;
}

void TIBQuery::Last()
{
    if (!FActive)
        return;
    while (FetchOne()) {
    }
    FRow = FRows->Count() - 1;
    FEof = true;
}

int TIBQuery::RecordCount() const
{
    return FRows ? FFetched : 0;
}

TField TIBQuery::FieldByName(const QString& name) const
{
    const int index = FRows ? FRows->IndexOf(name) : -1;
    if (index < 0)
        throw EDatabaseError(QStringLiteral("O campo %1 não existe no resultado do comando.").arg(name));
    return TField(*this, index);
}

int TIBQuery::FieldCount() const
{
    return FRows ? FRows->ColumnCount() : 0;
}

TField TIBQuery::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("O resultado do comando não tem a coluna %1.").arg(index + 1));
    return TField(*this, index);
}
