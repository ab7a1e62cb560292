/*
 * Exercises the database access layer on real Firebird engines: parameter markers, transactions,
 * errors, value conversion, rows read ahead and the short product counts. The AccessLayer cases
 * run once per engine, embedded and server, each on a test database made in SetUp. Two views of
 * the data meet in them: db() is the connection under test, while Scalar and Exec on t work
 * outside its transaction. Work done through db() must therefore be committed before t can see it,
 * and many checks rest on that difference.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cmath>

#include "controllers/ContagemProdutos.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/ParamScanner.h"
#include "runtime/Errors.h"
#include "support/TestSupport.h"

namespace {

using Access = TTestDatabase::Access;

// Runs f and returns the message of the Exception it throws, or an empty string when it throws
// none. Anything that is not an Exception passes through and fails the test.
QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

class AccessLayer : public ::testing::TestWithParam<Access> {
protected:
    void SetUp() override
    {
        // Comes first because the line below already needs the engine asked for.
        NEEDS_LOCAL_SERVER(GetParam());
        t = std::make_unique<TTestDatabase>(GetParam());
    }
    // Valid only once SetUp has made t; before that the pointer is null.
    TIBDatabase& db() { return t->Db(); }
    std::unique_ptr<TTestDatabase> t;
};

}  // namespace

TEST(ParamScanner, MarkersOutsideQuotesAndComments)
{
    // One upper-case marker is expected per question mark, in order and with repeats, so that :A,
    // :b, :a give A, B, A and can be matched by position. A doubled quote stays inside its
    // literal, and a literal never closed runs to the end of the text without any marker.
    struct Case {
        const char* sql;
        const char* scanned;
        QStringList markers;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b OR C = :a",
         "SELECT * FROM T WHERE A = ? AND B = ? OR C = ?",
         {"A", "B", "A"}},
        {"SELECT ':X' FROM T WHERE A = :Y", "SELECT ':X' FROM T WHERE A = ?", {"Y"}},
        {"SELECT \":X\" FROM T -- :Z\nWHERE A = :Y /* :W */",
         "SELECT \":X\" FROM T -- :Z\nWHERE A = ? /* :W */",
         {"Y"}},
        {"SELECT 'it''s :X' FROM T WHERE A=:P_1", "SELECT 'it''s :X' FROM T WHERE A=?", {"P_1"}},
        {"SELECT 'open", "SELECT 'open", {}},
    };
    for (const Case& c : cases) {
        const TScannedSql s = ScanParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(s.Sql, QString::fromUtf8(c.scanned)) << c.sql;
        EXPECT_EQ(s.Markers, c.markers) << c.sql;
    }
}

TEST_P(AccessLayer, RepeatedNamedParameterAndCaseInsensitiveNames)
{
    TIBQuery q(&db());
    q.SQL().SetText("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES (:CODE, :code || 'x')");
    // One assignment fills both :CODE and :code, so the description is stored as '7' followed by
    // 'x'.
    q.ParamByName("Code").SetAsString("7");
    q.ExecSQL();
    q.SQL().Clear();
    q.SQL().Add("SELECT DESCRICAO FROM GRUPROD");
    q.SQL().Add("WHERE CODGRUPO = :C AND DESCRICAO <> ':C' -- :NOTAPARAM");
    // The ':C' in quotes and the :NOTAPARAM in the comment do not count, which leaves the one real
    // marker.
    EXPECT_EQ(q.ParamCount(), 1);
    q.ParamByName("c").SetAsString("7");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "7x");
}

TEST_P(AccessLayer, MissingParameterNameIsAClearError)
{
    TIBQuery q(&db());
    q.SQL().SetText("SELECT * FROM GRUPROD WHERE CODGRUPO = :PCOD");
    // The lookup itself raises the error, before anything is executed, and the text names the
    // parameter asked for.
    EXPECT_EQ(ErrorOf([&] { q.ParamByName("PCODIGO"); }), "O parâmetro PCODIGO não existe no comando.");
}

TEST_P(AccessLayer, StatementStartsTheDefaultTransactionAndCommitEndsIt)
{
    TIBTransaction& tr = db().DefaultTransaction();
    EXPECT_FALSE(tr.Active());
    TIBQuery q(&db());
    q.SQL().SetText("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')");
    q.ExecSQL();
    EXPECT_TRUE(tr.Active());
    // The row exists only inside the open transaction, so the outside view still counts none.
    EXPECT_EQ(t->Scalar("SELECT COUNT(*) FROM UNIDADES"), "0");
    tr.Commit();
    EXPECT_FALSE(tr.Active());
    EXPECT_EQ(t->Scalar("SELECT COUNT(*) FROM UNIDADES"), "1");

    // The same insert followed by a rollback leaves just the committed 'KG', hence the count of 1
    // again.
    q.SQL().SetText("INSERT INTO UNIDADES (UNIDADE) VALUES ('CX')");
    q.ExecSQL();
    tr.Rollback();
    EXPECT_FALSE(tr.Active());
    EXPECT_EQ(t->Scalar("SELECT COUNT(*) FROM UNIDADES"), "1");
}

TEST_P(AccessLayer, CommitStatementsThroughAQueryCommitAllEarlierWork)
{
    const std::pair<const char*, const char*> cases[] = {{"COMMIT", "UN1"}, {"Commit;", "UN2"}};
    for (const auto& [commit, unit] : cases) {
        TIBQuery writer(&db());
        writer.SQL().SetText(QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('%1')").arg(unit));
        writer.ExecSQL();
        TIBQuery other(&db());
        // The same segment goes in on both passes, so the check below asks only for a count other
        // than zero.
        other.SQL().SetText("INSERT INTO CADSEGM (CODSEGMENTO, DESCRICAO) VALUES ('001', 'X')");
        other.ExecSQL();
        // A third query ends the work of the other two, since all of them share the database's
        // default transaction.
        TIBQuery committer(&db());
        committer.SQL().SetText(commit);
        committer.ExecSQL();
        EXPECT_FALSE(db().DefaultTransaction().Active()) << commit;
        EXPECT_EQ(t->Scalar(QStringLiteral("SELECT COUNT(*) FROM UNIDADES WHERE UNIDADE = '%1'").arg(unit)), "1")
            << commit;
        EXPECT_NE(t->Scalar("SELECT COUNT(*) FROM CADSEGM"), "0") << commit;
        // The next statement starts a new transaction.
        TIBQuery reader(&db());
        reader.SQL().SetText("SELECT COUNT(*) FROM UNIDADES");
        reader.Open();
        EXPECT_TRUE(db().DefaultTransaction().Active());
        reader.Close();
        // Ends the reader's transaction so that the next pass begins with none active.
        db().DefaultTransaction().Commit();
    }
}

TEST_P(AccessLayer, ServerErrorsCarryTheServersText)
{
    TIBQuery q(&db());
    q.SQL().SetText("SELECT * FROM NAO_EXISTE");
    const QString unknown = ErrorOf([&] { q.Open(); });
    EXPECT_TRUE(unknown.contains("Table unknown")) << unknown.toStdString();
    EXPECT_TRUE(unknown.contains("NAO_EXISTE")) << unknown.toStdString();

    q.SQL().SetText("INSERT INTO PRODUTODETALHE (CODPROD) VALUES ('000001')");
    q.ExecSQL();
    // Running the same insert again breaks the primary key, although the first row is not
    // committed yet: both belong to one transaction.
    const QString duplicate = ErrorOf([&] { q.ExecSQL(); });
    EXPECT_TRUE(duplicate.contains("PK_PRODUTODETALHE")) << duplicate.toStdString();
}

TEST_P(AccessLayer, FailingStatementsLeakNothingAndTheConnectionKeepsWorking)
{
    // Odd rounds fail in Open on an unknown table, even ones in ExecSQL on a text too long for its
    // column. Each query is destroyed right after its failure, so anything it kept on the
    // connection would pile up 300 times.
    for (int i = 0; i < 300; ++i) {
        TIBQuery q(&db());
        q.SQL().SetText(i % 2 ? "SELECT * FROM NAO_EXISTE" : "INSERT INTO UNIDADES (UNIDADE) VALUES ('MUITO LONGO')");
        EXPECT_THROW(i % 2 ? q.Open() : q.ExecSQL(), EDatabaseError);
    }
    TIBQuery q(&db());
    q.SQL().SetText("SELECT COUNT(*) AS N FROM RDB$RELATIONS");
    q.Open();
    EXPECT_GT(q.FieldByName("N").AsInteger(), 0);
}

TEST_P(AccessLayer, TextRoundTripThroughAnotherConnection)
{
    // An apostrophe, accented letters, the euro sign, which WIN1252 has and Latin-1 lacks, and a
    // null string. The last compares equal to empty text, as QString treats both alike.
    const QString values[] = {"D'AGUA", QString::fromUtf8("ação"), QString::fromUtf8("€ 10"), QString()};
    TIBQuery q(&db());
    int code = 0;
    for (const QString& v : values) {
        q.SQL().SetText("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES (:C, :D)");
        q.ParamByName("C").SetAsString(QString::number(++code));
        q.ParamByName("D").SetAsString(v);
        q.ExecSQL();
    }
    db().DefaultTransaction().Commit();
    // Starts the codes over, so that values 1 to 4 are read back in the order they were written.
    code = 0;
    for (const QString& v : values)
        EXPECT_EQ(t->Scalar(QStringLiteral("SELECT DESCRICAO FROM GRUPROD WHERE CODGRUPO = '%1'").arg(++code)), v);

    // WIN1252 has no such sign, so the insert must fail and name the character instead of storing
    // a substitute. The code parameter keeps its last value, as the SQL has not changed.
    q.ParamByName("D").SetAsString(QString::fromUtf8("peso ≤ 5"));
    const QString error = ErrorOf([&] { q.ExecSQL(); });
    EXPECT_TRUE(error.contains(QString::fromUtf8("\"≤\""))) << error.toStdString();
    EXPECT_TRUE(error.contains("WIN1252")) << error.toStdString();
}

TEST_P(AccessLayer, ValuesOfEveryKindBindAndReadBack)
{
    TIBQuery q(&db());
    q.SQL().SetText("INSERT INTO INVENTA (CODEMPRESA, DATAINV, CODPROD, PRECOCUSTO) VALUES (:E, :D, :P, :C)");
    q.ParamByName("E").SetAsString("00");
    q.ParamByName("D").SetAsDate(EncodeDate(2024, 3, 5));
    // Binds NULL, not an empty text; below, IsNull tells the two apart while AsString gives "" for
    // it.
    q.ParamByName("P").Clear();
    q.ParamByName("C").SetAsFloat(12.5);
    q.ExecSQL();
    q.SQL().SetText("SELECT DATAINV, CODPROD, PRECOCUSTO FROM INVENTA");
    q.Open();
    ASSERT_FALSE(q.Eof());
    // A date read as a number is the same day count that EncodeDate returns.
    EXPECT_DOUBLE_EQ(q.FieldByName("DATAINV").AsFloat(), EncodeDate(2024, 3, 5));
    EXPECT_TRUE(q.FieldByName("CODPROD").IsNull());
    EXPECT_EQ(q.FieldByName("CODPROD").AsString(), "");
    EXPECT_DOUBLE_EQ(q.FieldByName("PRECOCUSTO").AsFloat(), 12.5);
}

// Expressions whose type Firebird 4 changed or added, each read back as what it holds.
struct TExpressao {
    const char* Sql;
    int DesdeVersao;  // the first server major version that knows the expression
    double Valor;     // what AsFloat reads; NaN: only that it reads
};

// Each expression is selected from the one INVENTA row the test inserts, whose PRECOCUSTO is 12.5;
// that is why the sum is 12.5 too. The product of two NUMERIC(18, 2) values is listed under
// version 3 because the expression is old; what changed is its result type, which Firebird 4
// widens to 128 bits.
const TExpressao kExpressoes[] = {
    {"CURRENT_TIMESTAMP", 3, std::nan("")},
    {"CAST(CURRENT_TIMESTAMP AS DATE)", 3, std::nan("")},
    {"SUM(PRECOCUSTO)", 3, 12.5},
    {"CAST(12.5 AS NUMERIC(18, 2)) * CAST(2 AS NUMERIC(18, 2))", 3, 25.0},
    {"CAST(12.5 AS DECFLOAT(16))", 4, 12.5},
    {"CAST(12 AS INT128)", 4, 12.0},
    {"CAST(12.5 AS NUMERIC(38, 2))", 4, 12.5},
};

TEST_P(AccessLayer, NewerServersTypesReadAsTheirFirebird3Types)
{
    // The dialect changes what the types mean, DATE carrying a time in dialect 1 for instance, so
    // each dialect gets a database of its own.
    for (const int dialeto : {1, 3}) {
        TTestDatabase banco(GetParam(), dialeto);
        TIBQuery q(&banco.Db());
        q.SQL().SetText("INSERT INTO INVENTA (CODEMPRESA, DATAINV, PRECOCUSTO) VALUES ('00', 'NOW', 12.5)");
        q.ExecSQL();
        const int versao = banco.Db().ServerVersion().Major;
        // Only a server may be older than 3 and be skipped; an embedded engine that old fails at
        // the assertion below.
        if (GetParam() == Access::Server && versao < 3)
            GTEST_SKIP() << "a Firebird " << ServerSeries()
                         << " server returns none of the types of Firebird 3 and later";
        ASSERT_GE(versao, 3);
        for (const TExpressao& e : kExpressoes) {
            // An older engine does not know the type name and would refuse the whole statement.
            if (versao < e.DesdeVersao)
                continue;
            SCOPED_TRACE(QStringLiteral("dialect %1: %2").arg(dialeto).arg(QLatin1String(e.Sql)).toStdString());
            q.SQL().SetText(QStringLiteral("SELECT %1 AS V FROM INVENTA").arg(QLatin1String(e.Sql)));
            q.Open();
            ASSERT_FALSE(q.Eof());
            const double lido = q.FieldByName("V").AsFloat();
            // NaN is unequal even to itself, so it cannot go through the comparison; for those
            // rows reading without an error is the check.
            if (!std::isnan(e.Valor)) {
                EXPECT_DOUBLE_EQ(lido, e.Valor);
            }
            EXPECT_FALSE(q.FieldByName("V").AsString().isEmpty());
            q.Close();
        }
    }
}

TEST_P(AccessLayer, RowsVisitedFirstToLastWithCompleteCountAfterLast)
{
    TIBQuery q(&db());
    for (int i = 1; i <= 5; ++i) {
        q.SQL().SetText(QStringLiteral("INSERT INTO UNIDADES (UNIDADE) VALUES ('U%1')").arg(i));
        q.ExecSQL();
    }
    q.SQL().SetText("SELECT UNIDADE FROM UNIDADES ORDER BY UNIDADE");
    q.Open();
    // The count is complete only after the last row has been fetched, so Last comes before
    // RecordCount. First then goes back over rows already read, which the query must have kept.
    q.Last();
    EXPECT_EQ(q.RecordCount(), 5);
    q.First();
    QStringList seen;
    while (!q.Eof()) {
        seen << q.FieldByName("UNIDADE").AsString();
        q.Next();
    }
    EXPECT_EQ(seen, QStringList({"U1", "U2", "U3", "U4", "U5"}));
}

TEST_P(AccessLayer, LivenessFollowsTheConnection)
{
    TIBDatabase never;
    EXPECT_FALSE(never.TestConnected());
    EXPECT_TRUE(db().TestConnected());

    TIBQuery q(&db());
    q.SQL().SetText("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE");
    q.Open();
    // The server's number for this connection, needed below to end exactly this one and not the
    // one doing the deleting.
    const QString id = q.FieldByName("ID").AsString();
    q.Close();
    db().DefaultTransaction().Commit();
    // Another connection ends this one, as when the server drops it.
    t->Exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));
    // The order matters: TestConnected is what meets the dead connection, and Connected must agree
    // afterwards. Open then has to work with no Close in between.
    EXPECT_FALSE(db().TestConnected());
    EXPECT_FALSE(db().Connected());
    db().Open();
    EXPECT_TRUE(db().TestConnected());
}

// Rows fetched ahead of the reader on a thread of their own: every row in order, then the
// end or the server's error in its place, and the connection its own again after Close.
namespace {

// A block that answers 1..n, then, when asked, fails as a division by zero would.
QString Contagem(int n, bool falha)
{
    // Z is 0, so the division fails only when reached, after the n-th SUSPEND: Contagem(200, true)
    // answers 1 to 200 and then the error. With n = 0 the loop is never entered and no row comes.
    return QStringLiteral("EXECUTE BLOCK RETURNS (I INTEGER) AS DECLARE Z INTEGER = 0; BEGIN I = 0; "
                          "WHILE (I < %1) DO BEGIN I = I + 1; SUSPEND; END %2 END")
        .arg(n)
        .arg(falha ? QStringLiteral("I = 1 / Z; SUSPEND;") : QString());
}

void AbreAdiante(TIBQuery& q, const QString& sql)
{
    q.SQL().SetText(sql);
    // The text goes to the engine as written; a scan for markers would take the :variables a block
    // may contain for parameters.
    q.SetParamCheck(false);
    // Forward only: a caller reads with Next and cannot go back to an earlier row. These settings
    // are all made before Open.
    q.SetUnidirectional(true);
    q.SetReadAhead(true);
    q.Open();
}

}  // namespace

TEST_P(AccessLayer, RowsReadAheadComeInOrderThenTheEndOrTheErrorInItsPlace)
{
    // No row at all puts Eof right after Open; the other sizes cover a single row, both sides of
    // 64, and a long run.
    for (const int n : {0, 1, 63, 64, 65, 1000}) {
        SCOPED_TRACE(n);
        TIBQuery q(&db());
        AbreAdiante(q, Contagem(n, false));
        int esperado = 0;
        // The counter moves with each row and must equal it, so a row lost, repeated or out of
        // order fails at once.
        for (; !q.Eof(); q.Next())
            ASSERT_EQ(q.Fields(0).AsInteger(), ++esperado);
        EXPECT_EQ(esperado, n);
        // Another Next past the end must neither throw nor leave Eof.
        q.Next();
        EXPECT_TRUE(q.Eof());
    }
    TIBQuery q(&db());
    AbreAdiante(q, Contagem(200, true));
    int lidas = 0;
    // An assertion failing in here leaves only the lambda, so the checks below still run. They
    // need all 200 rows delivered before the error, not cut short by it.
    const QString erro = ErrorOf([&] {
        for (; !q.Eof(); q.Next())
            ASSERT_EQ(q.Fields(0).AsInteger(), ++lidas);
    });
    EXPECT_EQ(lidas, 200);
    EXPECT_TRUE(erro.contains("divide by zero") || erro.contains("division by zero")) << erro.toStdString();
}

TEST_P(AccessLayer, AQueryReadingAheadClosedEarlyGivesTheConnectionBack)
{
    TIBQuery q(&db());
    // Far more rows than it could ever fetch ahead.
    AbreAdiante(q, Contagem(100000000, false));
    for (int i = 0; i < 10; ++i)
        q.Next();
    // Open already stands on row 1, so ten steps lead to 11.
    EXPECT_EQ(q.Fields(0).AsInteger(), 11);
    q.Close();
    TIBQuery outra(&db());
    outra.SQL().SetText("INSERT INTO UNIDADES (UNIDADE) VALUES ('UN')");
    // Needs the same connection that was fetching, so it can work only if Close has stopped the
    // fetching though millions of rows were left.
    outra.ExecSQL();
    db().DefaultTransaction().Commit();
    EXPECT_EQ(t->Scalar("SELECT COUNT(*) FROM UNIDADES"), "1");
}

// The reader is not kept waiting for more rows: one the engine answered before a long wait
// (here for a row another connection holds) reaches it at once.
TEST_P(AccessLayer, ARowFetchedAheadReachesTheReaderWithoutWaitingForMore)
{
    if (GetParam() == Access::Server)
        GTEST_SKIP() << "through a server the wire answers rows in batches, ahead or not";
    t->Exec("INSERT INTO UNIDADES (UNIDADE) VALUES ('UN')");
    const std::unique_ptr<TIBDatabase> outra = t->Connect();
    TIBQuery presa(outra.get());
    // Writing the same value back still locks the row, until this connection's transaction ends.
    presa.SQL().SetText("UPDATE UNIDADES SET UNIDADE = 'UN' WHERE UNIDADE = 'UN'");
    presa.ExecSQL();

    db().DefaultTransaction().SetLockTimeout(3);
    QElapsedTimer relogio;
    // Started before Open, so that time spent waiting inside Open counts too.
    relogio.start();
    TIBQuery q(&db());
    AbreAdiante(q, "EXECUTE BLOCK RETURNS (I INTEGER) AS BEGIN I = 1; SUSPEND; "
                   "UPDATE UNIDADES SET UNIDADE = 'UN' WHERE UNIDADE = 'UN'; I = 2; SUSPEND; END");
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
    // The block's own update waits up to 3 seconds for the lock; a first row held back until that
    // ended would arrive after the 2 seconds allowed here.
    EXPECT_LT(relogio.elapsed(), 2000);
    // This step needs the second row, so it sits out the lock wait and gets the engine's error
    // instead. The lower bound of 1 second shows that it really waited.
    const QString erro = ErrorOf([&] { q.Next(); });
    EXPECT_GE(relogio.elapsed(), 1000);
    EXPECT_FALSE(erro.isEmpty());
    outra->DefaultTransaction().Rollback();
}

// Also covers the AccessLayer cases written below, since GoogleTest combines cases and values when
// the program starts.
INSTANTIATE_TEST_SUITE_P(Engines, AccessLayer, ::testing::Values(Access::Embedded, Access::Server),
                         [](const auto& info) { return info.param == Access::Embedded ? "Embedded" : "Server"; });

// A transaction asked read-only is so on the engine, with a lock wait or without: a
// write in it is refused, and the engine lists it as read-only.
TEST_P(AccessLayer, AReadOnlyTransactionRefusesWritesWithOrWithoutALockWait)
{
    TIBTransaction& tr = db().DefaultTransaction();
    for (const int espera : {0, 20}) {
        SCOPED_TRACE(espera);
        // Both settings apply to the transaction about to start, so they come before
        // StartTransaction.
        tr.SetLockTimeout(espera);
        tr.SetReadOnly(true);
        tr.StartTransaction();
        TIBQuery q(&db());
        // The engine's own monitoring table is asked, filtered to the current transaction, so the
        // answer does not rest on what tr believes.
        q.SQL().SetText("SELECT MON$READ_ONLY FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
        q.Open();
        EXPECT_EQ(q.Fields(0).AsInteger(), 1);
        q.Close();
        q.SQL().SetText("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')");
        EXPECT_THROW(q.ExecSQL(), EDatabaseError);
        // The transaction ends before the setting is put back, and the next pass starts from a
        // writable default again.
        tr.Rollback();
        tr.SetReadOnly(false);
    }
    EXPECT_EQ(t->Scalar("SELECT COUNT(*) FROM UNIDADES"), "0");
}

// The counts run in the open transaction when there is one, seeing its own writes, and
// leave it open; without one, theirs is ended before they return.
TEST_P(AccessLayer, TheShortCountsRunInTheOpenTransactionAndLeaveItOpen)
{
    // Two products, one of them with a detail: the counts must be 2 and 1.
    t->SeedProducts({"000001", "000002"}, {"000001"});
    TIBTransaction& tr = db().DefaultTransaction();
    ASSERT_FALSE(tr.Active());
    const TContagemProdutos fora = ContaEmLeituraCurta(db());
    EXPECT_EQ(fora.Produtos, 2);
    EXPECT_EQ(fora.SemDetalhe, 1);
    EXPECT_FALSE(tr.Active());

    TIBQuery q(&db());
    // Left uncommitted: inside this transaction both products now lack a detail, while outside it
    // one still has its own.
    q.SQL().SetText("DELETE FROM PRODUTODETALHE");
    q.ExecSQL();
    ASSERT_TRUE(tr.Active());
    const TContagemProdutos dentro = ContaEmLeituraCurta(db());

    EXPECT_EQ(dentro.Produtos, 2);
    EXPECT_EQ(dentro.SemDetalhe, 2) << "its own uncommitted delete seen";
    EXPECT_TRUE(tr.Active());
    tr.Rollback();
    // With the delete rolled back, the count returns to 1.
    EXPECT_EQ(ContaEmLeituraCurta(db()).SemDetalhe, 1);
}
