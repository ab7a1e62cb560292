/*
 * Gives each test a private database by copying a prebuilt template instead of running the schema
 * script again. The constructor obtains the template, building it on first use, copies it into a
 * temporary folder, works out the connection string and opens the main connection. Connect reuses
 * that string and the access mode, so later connections reach the same file. Exec, Scalar, Row and
 * SeedProducts each open a connection of their own, and therefore see committed work, not what
 * another connection still holds open.
 */
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <mutex>

#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/SqlScript.h"

namespace {

QString ReadSchema()
{
    QFile f(QStringLiteral(TEST_SQL_DIR "/schema.sql"));
    // Failing here keeps an empty schema from being hashed and stored as a template.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("tests/sql/schema.sql not found");
    return QString::fromUtf8(f.readAll());
}

// One template per shape and schema text, built by the first test program that needs it
// and kept in the build folder, so each test only copies a file. Through another server
// (OtherServer()) that server makes its own, in the on-disk structure it reads.
QString TemplateFile(const TSchemaShape& shape, bool throughOtherServer)
{
    // The mutex covers threads of this process; separate test programs are kept apart by the
    // process id in the temporary name and by the final rename.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    const QString schema = ShapeSchema(ReadSchema(), shape);
    // The hash is taken after the shape is applied, so any change to the schema text gives a new
    // file name and an outdated template is never picked up.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(schema.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    QDir().mkpath(QStringLiteral(TEST_TEMPLATE_DIR));
    const QString maker = throughOtherServer ? QStringLiteral("-fb") + ServerSeries() : QString();
    const QString path = QStringLiteral(TEST_TEMPLATE_DIR "/template-d%1-%2-%3%4.fdb")
                             .arg(shape.Dialect)
                             .arg(QLatin1String(shape.DefaultCharset), hash, maker);
    // A file gets this name by the rename below, after its script has run, so finding it means it
    // is complete.
    if (QFile::exists(path))
        return path;
    // Another server writes its template where its own user may, and it is copied in.
    std::unique_ptr<QTemporaryDir> serversFolder;
    // Declared outside the block because the folder must outlive the server's work until the copy
    // is made; it is removed on return.
    if (throughOtherServer) {
        serversFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/cd-template-XXXXXX"));
        // QTemporaryDir creates a folder for its owner alone, and the server's user has to create
        // a file in it.
        QFile::setPermissions(serversFolder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                         | QFileDevice::WriteOther | QFileDevice::ExeOther);
    }
    const QString building = path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    // A leftover under a reused process id would make QFile::copy fail, since it does not
    // overwrite.
    QFile::remove(building);
    {
        // The inner scope destroys the connection before the file is copied or renamed.
        TIBDatabase db;
        if (throughOtherServer) {
            db.SetDatabaseName(ServerHost() + QStringLiteral(":%1/template.fdb").arg(serversFolder->path()));
            db.SetParam(QStringLiteral("user_name"), ServerUser());
            db.SetPassword(SenhaFixa(ServerPassword()));
        } else {
            db.SetDatabaseName(building);
            db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
        }
        CreateDatabase(db, shape.Dialect, QLatin1String(shape.DefaultCharset), false);
        RunSqlScript(db, schema);
    }
    if (throughOtherServer && !QFile::copy(serversFolder->path() + QStringLiteral("/template.fdb"), building))
        throw std::runtime_error("could not copy the template database the server made");
    // Another test program may have finished first; either file is the same.
    if (!QFile::rename(building, path))
        QFile::remove(building);
    return path;
}

}  // namespace

bool TTestDatabase::ServerAvailable()
{
    // Setting the variable is enough, even to an empty value, and the port is then not probed.
    return !qEnvironmentVariableIsSet("CD_NO_SERVER") && LocalPortAnswers(ServerPort());
}

TTestDatabase::TTestDatabase(Access access, int dialect, const QString& serverHost)
    : TTestDatabase(access, SchemaWithDialect(dialect), serverHost)
{
}

TTestDatabase::TTestDatabase(Access access, const TSchemaShape& shape, const QString& serverHost)
    : FDir(QDir::tempPath() + QStringLiteral("/cd-test-XXXXXX")), FAccess(access)
{
    FFilePath = FDir.path() + QStringLiteral("/ORVANTA.FB");
    if (!QFile::copy(TemplateFile(shape, access == Access::Server && OtherServer()), FFilePath))
        throw std::runtime_error("could not copy the template database");
    if (access == Access::Server) {
        // The server runs as its own user and must reach the folder and the file.
        QFile::setPermissions(FDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadOther | QFileDevice::WriteOther
                                               | QFileDevice::ExeOther);
        QFile::setPermissions(FFilePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                             | QFileDevice::WriteOther);
        // For host localhost this gives localhost:/tmp/cd-test-abc/ORVANTA.FB, while embedded
        // access uses the bare path.
        FConnectionString = serverHost + QLatin1Char(':') + FFilePath;
    } else {
        FConnectionString = FFilePath;
    }
    // Connect reads FConnectionString and FAccess, so it must come after both are set.
    FDb = Connect();
}

TTestDatabase::~TTestDatabase()
{
    // The connection has to go before FDir removes the folder holding its file.
    FDb.reset();
}

std::unique_ptr<TIBDatabase> TTestDatabase::Connect() const
{
    auto db = std::make_unique<TIBDatabase>();
    db->SetDatabaseName(FConnectionString);
    if (FAccess == Access::Server) {
        db->SetParam(QStringLiteral("user_name"), ServerUser());
        db->SetPassword(SenhaFixa(ServerPassword()));
    } else {
        db->SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    }
    db->Open();
    return db;
}

void TTestDatabase::Exec(const QString& sql) const
{
    // The query is declared after the connection, so it is destroyed first, while its database
    // still exists.
    auto db = Connect();
    TIBQuery q(db.get());
    // Exec takes no parameters, so a block's ":VAR" words stay as they are.
    q.SetParamCheck(false);
    q.SQL().SetText(sql);
    q.ExecSQL();
    db->DefaultTransaction().Commit();
}

QString TTestDatabase::Scalar(const QString& sql) const
{
    auto db = Connect();
    TIBQuery q(db.get());
    q.SQL().SetText(sql);
    q.Open();
    // No row gives a null QString, which compares equal to an empty text; use Row where the
    // difference matters.
    return q.Eof() ? QString() : q.Fields(0).AsString();
}

QString TTestDatabase::Row(const QString& sql) const
{
    auto db = Connect();
    TIBQuery q(db.get());
    q.SQL().SetText(sql);
    q.Open();
    if (q.Eof())
        return QStringLiteral("none");
    QStringList values;
    for (int i = 0; i < q.FieldCount(); ++i)
        values << q.Fields(i).AsString();
    // Values 000001 and 102 give "000001|102".
    return values.join(QLatin1Char('|'));
}

void TTestDatabase::SeedProducts(const QStringList& codes, const QStringList& complete) const
{
    auto db = Connect();
    TIBQuery q(db.get());
    for (const QString& code : codes) {
        // C fills both the code and the description: 000001 is described as PRODUTO 000001.
        q.SQL().SetText(QStringLiteral(
            "INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB, ALIQICMSREG00, "
            "BASEICMSREG00, ALIQICMSPDV, ALIQISS) VALUES (:C, 'PRODUTO ' || :C, '000', 'N', 1, 2, 3, 4, 5)"));
        q.ParamByName(QStringLiteral("C")).SetAsString(code);
        q.ExecSQL();
    }
    // Adds detail rows alone; a code listed only in complete gets no PRODUTO row here.
    for (const QString& code : complete) {
        q.SQL().SetText(QStringLiteral("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) VALUES (:C, 'OLD')"));
        q.ParamByName(QStringLiteral("C")).SetAsString(code);
        q.ExecSQL();
    }
    db->DefaultTransaction().Commit();
}
