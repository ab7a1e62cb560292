#include "db/IBQuery.h"

#include <cmath>
#include <cstring>

#include "db/internal/FbApi.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "db/internal/RowBuffer.h"
#include "db/internal/StatementCache.h"
#include "runtime/Errors.h"
#include "runtime/Termination.h"

using namespace Firebird;

namespace {

constexpr int kDateShift = 15018;
constexpr unsigned kCharsetOctets = 1;

void StoreTimestamp(unsigned char* p, TDateTime dt)
{
    const double whole = dt < 0 ? -std::floor(-dt) : std::floor(dt);
    const int32_t date = static_cast<int32_t>(whole) + kDateShift;
    const uint32_t time = static_cast<uint32_t>(std::llround(std::fabs(dt - whole) * 86400.0 * 10000.0) % (86400LL * 10000));
    std::memcpy(p, &date, 4);
    std::memcpy(p + 4, &time, 4);
}

} // namespace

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
    return FQuery.Rows().AsString(row, FIndex, &FQuery.Database()->DefaultTransaction());
}

int64_t TField::AsInteger() const
{
    const int row = FQuery.CurrentRow();
    if (row < 0)
        return 0;
    return FQuery.Rows().AsInteger(row, FIndex, &FQuery.Database()->DefaultTransaction());
}

int TField::CharSetId() const
{
    return FQuery.Rows().CharSetId(FIndex);
}

TFieldValue TField::AsValue() const
{
    const int row = FQuery.CurrentRow();
    return row < 0 ? TFieldValue() : FQuery.Rows().AsValue(row, FIndex, &FQuery.Database()->DefaultTransaction());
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
    return FQuery.Rows().AsFloat(row, FIndex, &FQuery.Database()->DefaultTransaction());
}

TIBQuery::TIBQuery(TIBDatabase* db)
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
    FStatement.reset();
    FParsed = false;
    FParams.clear();
    if (FInMeta) {
        FInMeta->release();
        FInMeta = nullptr;
    }
    FInShape.clear();
}

void TIBQuery::Parse()
{
    if (FParsed)
        return;
    FScanned = FParamCheck ? ScanParams(FSQL.Text()) : ScanPositionalParams(FSQL.Text());
    FParams.clear();
    for (const QString& name : FScanned.Markers) {
        bool known = false;
        for (const TParam& p : FParams)
            known = known || p.Name() == name;
        if (!known)
            FParams.emplace_back(name);
    }
    FParsed = true;
}

TParam& TIBQuery::ParamByName(const QString& name)
{
    Parse();
    const QString key = name.toUpper();
    for (TParam& p : FParams)
        if (p.Name() == key)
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
    if (FScanned.Markers.isEmpty())
        return nullptr;
    const TCharset charset = FDatabase->Charset();
    const int n = FScanned.Markers.size();
    std::vector<const TParam*> values(n);
    std::vector<QByteArray> texts(n);
    std::vector<std::pair<int, unsigned>> shape(n);
    for (int i = 0; i < n; ++i) {
        values[i] = &ParamByName(FScanned.Markers[i]);
        const TParam::Kind kind = values[i]->ValueKind();
        unsigned length = 8;
        if (kind == TParam::Kind::Text || kind == TParam::Kind::Bytes) {
            texts[i] = kind == TParam::Kind::Text ? EncodeText(values[i]->Text(), charset) : values[i]->Bytes();
            length = static_cast<unsigned>(std::max<int>(texts[i].size(), 1));
        } else if (kind == TParam::Kind::Null) {
            length = 1;
        }
        shape[i] = {static_cast<int>(kind), length};
    }

    TFbStatus status(FDatabase->Charset());
    bool rebuild = !FInMeta || shape.size() != FInShape.size();
    for (int i = 0; !rebuild && i < n; ++i)
        rebuild = shape[i].first != FInShape[i].first || shape[i].second > FInShape[i].second;
    if (rebuild) {
        TFbRef<IMessageMetadata> declared(FStatement->Statement()->getInputMetadata(&status));
        status.Check();
        if (declared->getCount(&status) != static_cast<unsigned>(n))
            throw EDatabaseError(QStringLiteral("O comando tem %1 parâmetros, mas o servidor espera %2.")
                                     .arg(n)
                                     .arg(declared->getCount(&status)));
        TFbRef<IMetadataBuilder> builder(declared->getBuilder(&status));
        status.Check();
        for (int i = 0; i < n; ++i) {
            const unsigned idx = static_cast<unsigned>(i);
            // Text keeps room for what the column declares so that later values of another
            // length reuse the same message.
            unsigned length = shape[i].second;
            switch (static_cast<TParam::Kind>(shape[i].first)) {
            case TParam::Kind::Text:
            case TParam::Kind::Null:
            case TParam::Kind::Bytes:
                length = std::max(length, declared->getLength(&status, idx));
                builder->setType(&status, idx, SQL_VARYING | 1);
                builder->setLength(&status, idx, length);
                builder->setCharSet(&status, idx, static_cast<TParam::Kind>(shape[i].first) == TParam::Kind::Bytes
                                                      ? kCharsetOctets
                                                      : static_cast<unsigned>(CharsetId(charset)));
                break;
            case TParam::Kind::Float:
                builder->setType(&status, idx, SQL_DOUBLE | 1);
                builder->setLength(&status, idx, 8);
                break;
            case TParam::Kind::Integer:
                builder->setType(&status, idx, SQL_INT64 | 1);
                builder->setLength(&status, idx, 8);
                break;
            case TParam::Kind::Date:
                builder->setType(&status, idx, SQL_TIMESTAMP | 1);
                builder->setLength(&status, idx, 8);
                break;
            }
            builder->setSubType(&status, idx, 0);
            builder->setScale(&status, idx, 0);
            shape[i].second = length;
        }
        IMessageMetadata* built = builder->getMetadata(&status);
        status.Check();
        if (FInMeta)
            FInMeta->release();
        FInMeta = built;
        FInShape = shape;
        FInBuffer.assign(FInMeta->getMessageLength(&status), 0);
        status.Check();
    }

    unsigned char* buffer = FInBuffer.data();
    for (int i = 0; i < n; ++i) {
        const unsigned idx = static_cast<unsigned>(i);
        unsigned char* p = buffer + FInMeta->getOffset(&status, idx);
        int16_t* null = reinterpret_cast<int16_t*>(buffer + FInMeta->getNullOffset(&status, idx));
        status.Check();
        *null = 0;
        switch (values[i]->ValueKind()) {
        case TParam::Kind::Null:
            *null = -1;
            break;
        case TParam::Kind::Text:
        case TParam::Kind::Bytes: {
            const uint16_t len = static_cast<uint16_t>(texts[i].size());
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, texts[i].constData(), len);
            break;
        }
        case TParam::Kind::Float: {
            const double v = values[i]->Float();
            std::memcpy(p, &v, 8);
            break;
        }
        case TParam::Kind::Integer: {
            const int64_t v = values[i]->Integer();
            std::memcpy(p, &v, 8);
            break;
        }
        case TParam::Kind::Date:
            StoreTimestamp(p, values[i]->Float());
            break;
        }
    }
    return FInMeta;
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
    TFbRef<IMessageMetadata> out(statement->getOutputMetadata(&status));
    status.Check();
    auto rows = std::make_unique<TRowBuffer>(out.get(), FDatabase->Charset());
    IResultSet* cursor = statement->openCursor(&status, transaction, in, in ? FInBuffer.data() : nullptr, out.get(), 0);
    status.Check();
    FCursor = cursor;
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
    FCursor->close(&status);
    if (status.Failed())
        FCursor->release();
    FCursor = nullptr;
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
    FStatement->Statement()->execute(&status, transaction, in, in ? FInBuffer.data() : nullptr, nullptr, nullptr);
    status.Check();
}

void TIBQuery::Close()
{
    CloseCursor();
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
