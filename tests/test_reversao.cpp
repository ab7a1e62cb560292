// undo: a journalled correction taken back on a real database, through the real program.

#include <QRegularExpression>
#include <functional>

#include "journal/Diario.h"
#include "journal/Sqlite.h"
#include "support/CliSupport.h"
#include "support/ProcessSupport.h"
#include "undo/Reversao.h"

namespace {

using Access = TTestDatabase::Access;

// Products that try the undo: one complete already; one code with two PRODUTO rows of
// different values; one with NULL tax columns; codes that differ only in letter case from
// a detail row that was there before (a case-insensitive detail code makes 'ab0006'
// complete; elsewhere the run gives it a row of its own beside 'AB0006').
void SeedForUndo(const TTestDatabase& t)
{
    // The two '000002' rows differ in every value, so an undo that restored by code alone would
    // give both rows the same values and be caught.
    const char* const produtos[] = {
        "'000001', '000', 'N', 1, 2, 3, 4, 5", "'000002', '040', 'S', 6.5, 7, 8, 9, 10.25",
        "'000002', '000', 'N', 1, 2, 3, 4, 5", "'AB0005', '020', 'N', 0.1, 0.2, 0.3, 0.4, 0.5",
        "'ab0006', '010', 'S', 1, 1, 1, 1, 1",
    };
    for (const char* valores : produtos)
        t.Exec(QStringLiteral("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB, ALIQICMSREG00, "
                              "BASEICMSREG00, ALIQICMSPDV, ALIQISS) VALUES (%1)")
                   .arg(QLatin1String(valores)));
    // The columns left out are NULL and must come back as NULL, not as 0 or an empty text.
    t.Exec("INSERT INTO PRODUTO (CODPROD) VALUES ('000003')");
    // The 'OLD' rows were not inserted by the run, so an undo that deleted detail rows by product
    // code without checking that would lose them.
    t.Exec("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) VALUES ('000001', 'OLD')");
    t.Exec("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) VALUES ('AB0006', 'OLD')");
}

// The journal number a run or an undo printed.
qint64 RunId(const TCliRun& run)
{
    return Number(run.Out, QString::fromUtf8("Execução no diário"));
}

// The lines of a table's dump that are, or are not, of one product.
QStringList RowsOf(const QString& table, const QString& code, bool ofCode)
{
    QStringList rows;
    // The bar after the code keeps a longer code with the same beginning from matching. The
    // comparison respects letter case, so 'ab0006' and 'AB0006' stay apart. With ofCode false,
    // every other line of the dump is returned.
    for (const QString& row : table.split('\n'))
        if (row.startsWith(code + '|') == ofCode)
            rows << row;
    return rows;
}

// Fixture for the tests that drive the program's run, undo and history commands. A test seeds a
// database, runs the correction, takes the run's number from its output and passes it to undo.
class Reversao : public Cli {
protected:
    // Without updateProducts the run leaves PRODUTO as it is and only inserts detail rows.
    QStringList RunArgs(const TTestDatabase& t, bool updateProducts = true) const
    {
        QStringList args = {"run", "--database", t.ConnectionString(), "--set"};
        args << TypicalAssignments();
        if (updateProducts)
            args << "--update-products";
        return args;
    }
    // History's line of a run, blanks folded.
    QString HistoryLine(qint64 id, const QProcessEnvironment& env) const
    {
        const TCliRun history = Run({"history"}, env);
        EXPECT_EQ(history.Status, 0) << history.Err;
        // The blank after the number keeps run 1 from matching the line of run 10.
        for (const QString& line : history.Out.split('\n'))
            if (line.startsWith(QString::number(id) + ' '))
                return line.simplified();
        // The empty text returned after this failure also makes the caller's search for a phrase
        // fail, so a missing line never passes unnoticed.
        ADD_FAILURE() << "no run " << id << " in\n" << history.Out;
        return QString();
    }
};

// One round trip: the schema, how the database is reached and whether the run also updates
// PRODUTO. Name becomes part of the test's name.
struct TIdaEVolta {
    std::string Name;
    TSchemaShape Shape;
    bool UpdateProducts;
    Access Via;
    std::vector<const char*> Prepare;  // run on the fresh database before the products are seeded
};

std::vector<TIdaEVolta> IdasEVoltas()
{
    // Each schema shape is tried with products updated and embedded access; the cases added after
    // the loop vary the options, the access, the number of rows or the column types. The 600 extra
    // products are more than the 512 that fill a journal block, so the run has to go on into a
    // second block.
    std::vector<TIdaEVolta> cases;
    for (const TSchemaShape& shape : SchemaShapes())
        cases.push_back({shape.Name, shape, true, Access::Embedded, {}});
    cases.push_back({"DetailOnly", WrittenSchema(), false, Access::Embedded, {}});
    cases.push_back({"ThroughTheServer", WrittenSchema(), true, Access::Server, {}});
    // More products before the code's second row than one block of the journal holds: the
    // walk that starts again there has had a block written.
    cases.push_back({"AfterABlockOfTheJournal",
                     WrittenSchema(),
                     true,
                     Access::Embedded,
                     {"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 600) DO BEGIN "
                      "INSERT INTO PRODUTO (CODPROD) VALUES ('X' || LPAD(:I, 5, '0')); I = I + 1; END END"}});
    // Values of every kind the journal keeps: decimals, whole numbers, floats, texts, NULLs.
    cases.push_back({"NumericAndIntegerColumns",
                     SchemaWithDialect(3),
                     true,
                     Access::Embedded,
                     {"ALTER TABLE PRODUTO DROP LUCROSUBSTRIB", "ALTER TABLE PRODUTO ADD LUCROSUBSTRIB NUMERIC(15,4)",
                      "ALTER TABLE PRODUTO DROP BASEICMSREG00", "ALTER TABLE PRODUTO ADD BASEICMSREG00 NUMERIC(9,2)",
                      "ALTER TABLE PRODUTO DROP ALIQISS", "ALTER TABLE PRODUTO ADD ALIQISS INTEGER"}});
    return cases;
}

class IdaEVolta : public Reversao, public ::testing::WithParamInterface<TIdaEVolta> {};

TEST_P(IdaEVolta, UndoLeavesBothTablesAsTheyWereBeforeTheRun)
{
    const TIdaEVolta& c = GetParam();
    NEEDS_LOCAL_SERVER(c.Via);
    const QProcessEnvironment env = c.Via == Access::Server ? ServerEnvironment() : Environment();
    TTestDatabase t(c.Via, c.Shape);
    for (const char* sql : c.Prepare)
        t.Exec(QLatin1String(sql));
    SeedForUndo(t);
    // The program opens the database in a process of its own, so the test gives up its connection
    // first.
    t.Db().Close();
    // Both dumps are taken after seeding and before the run; the undo has to reproduce them
    // exactly.
    const QString produtoBefore = Table(t, "PRODUTO");
    const QString detalheBefore = Table(t, "PRODUTODETALHE");

    const TCliRun run = Run(RunArgs(t, c.UpdateProducts), env);
    ASSERT_EQ(run.Status, 0) << run.Err;
    // A run that changed nothing would let the comparison after the undo pass without proving
    // anything, so the test stops here in that case.
    ASSERT_NE(Table(t, "PRODUTODETALHE"), detalheBefore);
    // Compares two booleans: PRODUTO must have changed when the update was asked for, and must not
    // have changed otherwise.
    ASSERT_EQ(Table(t, "PRODUTO") != produtoBefore, c.UpdateProducts);
    const qint64 id = RunId(run);
    EXPECT_TRUE(HistoryLine(id, env).contains(QString::fromUtf8("correção gravada"))) << HistoryLine(id, env);

    const TCliRun undo = Run({"undo", QString::number(id)}, env);

    EXPECT_EQ(undo.Status, 0) << undo.Err;
    EXPECT_EQ(Table(t, "PRODUTO"), produtoBefore);
    EXPECT_EQ(Table(t, "PRODUTODETALHE"), detalheBefore);
    // The undo deletes as many detail rows as the run inserted, no more, so rows that were there
    // before are not counted.
    EXPECT_EQ(Number(undo.Out, QString::fromUtf8("Linhas excluídas de PRODUTODETALHE")),
              Number(run.Out, "Linhas inseridas em PRODUTODETALHE"));
    EXPECT_EQ(Number(undo.Out, "Produtos restaurados"), c.UpdateProducts ? Number(run.Out, "Produtos atualizados") : 0);
    EXPECT_TRUE(undo.EndsWith(QString::fromUtf8("Reversão da correção %1 concluída com sucesso!").arg(id))) << undo.Err;
    EXPECT_TRUE(HistoryLine(id, env).contains(QString::fromUtf8("correção desfeita em ")));
    // The undo is journalled as an execution with its own number, and its history line names the
    // run it took back.
    EXPECT_TRUE(HistoryLine(RunId(undo), env).contains(QString::fromUtf8("reversão de %1 gravada").arg(id)));
}

INSTANTIATE_TEST_SUITE_P(Casos, IdaEVolta, ::testing::ValuesIn(IdasEVoltas()),
                         [](const ::testing::TestParamInfo<TIdaEVolta>& info) { return info.param.Name; });

// A product changed by hand after the run, in each of the ways a row can change.
struct TEdicao {
    const char* Name;
    const char* Sql;
    const char* Listed;  // what the undo says of it
};

// Each edit touches only AB0005, so that product must be reported and the others must not. For a
// PRODUTO column the message gives the present value and the one the run wrote; for a detail
// column it only says that it changed.
const TEdicao kEdicoes[] = {
    {"ProductColumn", "UPDATE PRODUTO SET CODTRIBUT00 = '070' WHERE CODPROD = 'AB0005'",
     "PRODUTO.CODTRIBUT00 é \"070\", a correção gravou \"060\""},
    {"ProductColumnToNull", "UPDATE PRODUTO SET ALIQISS = NULL WHERE CODPROD = 'AB0005'",
     "PRODUTO.ALIQISS é NULL, a correção gravou \"2\""},
    {"DetailColumn", "UPDATE PRODUTODETALHE SET PIS_CST = '99' WHERE CODPROD = 'AB0005'",
     "PRODUTODETALHE.PIS_CST mudou depois da correção"},
    {"DetailRowDeleted", "DELETE FROM PRODUTODETALHE WHERE CODPROD = 'AB0005'",
     "a linha de PRODUTODETALHE que a correção inseriu foi excluída"},
    {"ProductRowDeleted", "DELETE FROM PRODUTO WHERE CODPROD = 'AB0005'", "foi excluída"},
};

// Both tests below run once for each edit: first without --skip-changed, then with it.
class AlteradoDepois : public Reversao, public ::testing::WithParamInterface<TEdicao> {};

TEST_P(AlteradoDepois, UndoIsRefusedListingTheProductAndWritesNothing)
{
    const TEdicao& c = GetParam();
    TTestDatabase t;
    SeedForUndo(t);
    t.Db().Close();
    const TCliRun run = Run(RunArgs(t));
    ASSERT_EQ(run.Status, 0) << run.Err;
    t.Exec(QString::fromUtf8(c.Sql));
    // Taken after the edit, so the comparison at the end proves both that the hand-made change
    // survives and that no other product was taken back.
    const QString edited = Database(t);

    const TCliRun undo = Run({"undo", QString::number(RunId(run))});

    EXPECT_EQ(undo.Status, 1) << undo.Err;
    EXPECT_TRUE(undo.Err.contains(QString::fromUtf8("Produto \"AB0005\" alterado depois da correção"))) << undo.Err;
    EXPECT_TRUE(undo.Err.contains(QString::fromUtf8(c.Listed))) << undo.Err;
    // Exactly one product is listed. The closing message and the detail column's message say
    // "mudou", not "alterado", so they don't add to this count.
    EXPECT_EQ(undo.Err.count(QString::fromUtf8("alterado depois da correção")), 1) << undo.Err;
    EXPECT_TRUE(undo.EndsWith(QString::fromUtf8("Reversão recusada: 1 produto mudou depois da correção %1 e nada "
                                                "foi gravado. Com --skip-changed, ele fica como está e os demais "
                                                "são revertidos.")
                                  .arg(RunId(run))))
        << undo.Err;
    EXPECT_EQ(undo.Out, "");
    EXPECT_EQ(Database(t), edited);
    // Refused, the run can still be undone once the product is dealt with.
    EXPECT_TRUE(HistoryLine(RunId(run), Environment()).contains(QString::fromUtf8("correção gravada")));
}

TEST_P(AlteradoDepois, SkipChangedLeavesThatProductAndUndoesTheRest)
{
    const TEdicao& c = GetParam();
    TTestDatabase t;
    SeedForUndo(t);
    t.Db().Close();
    const QStringList tables = {"PRODUTO", "PRODUTODETALHE"};
    // Two states to compare with: before the run for the products taken back, and after the edit
    // for the one left alone.
    QStringList before, edited;
    for (const QString& table : tables)
        before << Table(t, table);
    const TCliRun run = Run(RunArgs(t));
    ASSERT_EQ(run.Status, 0) << run.Err;
    t.Exec(QString::fromUtf8(c.Sql));
    for (const QString& table : tables)
        edited << Table(t, table);
    const QString report = home.path() + "/reversao.csv";

    const TCliRun undo = Run({"undo", QString::number(RunId(run)), "--skip-changed", "--report", report});

    EXPECT_EQ(undo.Status, 0) << undo.Err;
    EXPECT_TRUE(undo.Err.contains(QString::fromUtf8(c.Listed))) << undo.Err;
    EXPECT_EQ(Number(undo.Out, QString::fromUtf8("Produtos mantidos por terem mudado depois da correção")), 1);
    for (int i = 0; i < tables.size(); ++i) {
        const QString now = Table(t, tables[i]);
        // The other products must equal their state before the run, while AB0005 must keep what
        // the run wrote together with the edit made on top of it.
        EXPECT_EQ(RowsOf(now, "AB0005", false), RowsOf(before[i], "AB0005", false)) << tables[i];
        EXPECT_EQ(RowsOf(now, "AB0005", true), RowsOf(edited[i], "AB0005", true)) << tables[i];
    }
    // One line per PRODUTO row (its code, its description): AB0005's kept, its detail row
    // too; every other taken back.
    const QStringList lines = ReadLines(report).mid(1);
    EXPECT_EQ(lines.filter(QRegularExpression("^AB0005;[^;]*;N;.*;MANTIDO;N$")).size(), 1) << lines.join('\n');
    EXPECT_EQ(lines.filter(QRegularExpression("^[^;]+;[^;]*;S;.*;REVERTIDO;N$")).size(), lines.size() - 1)
        << lines.join('\n');
    // A partial undo uses up the run. The product that was kept can't be taken back by a second
    // undo of the same number.
    const TCliRun again = Run({"undo", QString::number(RunId(run))});
    EXPECT_EQ(again.Status, 2) << again.Err;
}

INSTANTIATE_TEST_SUITE_P(Casos, AlteradoDepois, ::testing::ValuesIn(kEdicoes),
                         [](const ::testing::TestParamInfo<TEdicao>& info) { return info.param.Name; });

TEST_F(Reversao, ASecondUndoIsRefusedAndWritesNothing)
{
    TTestDatabase t;
    SeedForUndo(t);
    t.Db().Close();
    const TCliRun run = Run(RunArgs(t));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const TCliRun first = Run({"undo", QString::number(RunId(run))});
    ASSERT_EQ(first.Status, 0) << first.Err;
    // The same values typed again: products that look as the run left them.
    const TCliRun rerun = Run(RunArgs(t));
    ASSERT_EQ(rerun.Status, 0) << rerun.Err;
    const QString now = Database(t);

    // The rows now match what the first run wrote, so comparing values would find nothing changed.
    // Only the journal can tell that this run was already undone.
    const TCliRun second = Run({"undo", QString::number(RunId(run))});

    EXPECT_EQ(second.Status, 2) << second.Err;
    EXPECT_TRUE(second.Err.contains(
        QString::fromUtf8("A correção %1 já foi revertida (execução %2).").arg(RunId(run)).arg(RunId(first))))
        << second.Err;
    EXPECT_EQ(Database(t), now);
}

struct TRecusa {
    const char* Name;
    const char* Args;  // %DRY: a dry run's number, %UNDO: an undo's, %FAILED: a failed run's
    const char* Message;
};

// The refusals depend on what the journal holds under the number, so each expected message states
// the kind of execution found, or that there is none.
const TRecusa kRecusas[] = {
    {"DryRun", "undo %DRY", "foi uma simulação (--dry-run): nada foi gravado, nada há a reverter."},
    {"AnUndo", "undo %UNDO", "é uma reversão e não pode ser revertida."},
    {"NotInTheJournal", "undo 999", "A execução 999 não está no diário de correções."},
    {"RunThatFailed", "undo %FAILED", "falhou: nada foi gravado, nada há a reverter."},
};

class Recusa : public Reversao, public ::testing::WithParamInterface<TRecusa> {};

TEST_P(Recusa, BeforeTheDatabaseIsOpenedSayingWhy)
{
    const TRecusa& c = GetParam();
    TTestDatabase t;
    SeedForUndo(t);
    t.Exec("CREATE EXCEPTION RECUSADO 'recusado'");
    // Rejects the detail row of 'ZZZZZZ' only. That product is added later, so the trigger can be
    // in place from the start without disturbing the first runs.
    t.Exec("CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
           "IF (NEW.CODPROD = 'ZZZZZZ') THEN EXCEPTION RECUSADO; END");
    t.Db().Close();
    const TCliRun dry = Run(RunArgs(t) << "--dry-run");
    const TCliRun run = Run(RunArgs(t));
    // A simulated undo is enough to get a journal number of the undo kind, and it leaves the run
    // itself not undone.
    const TCliRun undo = Run({"undo", QString::number(RunId(run)), "--dry-run"});
    ASSERT_EQ(undo.Status, 0) << undo.Err;
    // From here on a run needs a detail row for this product, hits the trigger and fails.
    t.Exec("INSERT INTO PRODUTO (CODPROD) VALUES ('ZZZZZZ')");
    const TCliRun failed = Run(RunArgs(t));
    ASSERT_EQ(failed.Status, 1) << failed.Err;
    // The failed run is the last one journalled.
    const TCliRun history = Run({"history"});
    // The number is the first word of the last history line, as the entries are listed with the
    // newest at the end.
    const qint64 failedId = history.Out.trimmed().split('\n').last().section(' ', 0, 0).toLongLong();
    const QString now = Database(t);

    QStringList args = QString::fromUtf8(c.Args).split(' ');
    // Arguments without a placeholder pass through unchanged, so "undo 999" is sent as written.
    for (QString& arg : args)
        arg.replace("%DRY", QString::number(RunId(dry)))
            .replace("%UNDO", QString::number(RunId(undo)))
            .replace("%FAILED", QString::number(failedId));
    const TCliRun refused = Run(args);

    EXPECT_EQ(refused.Status, 2) << refused.Err;
    EXPECT_TRUE(refused.Err.contains(QString::fromUtf8(c.Message))) << refused.Err;
    EXPECT_EQ(refused.Out, "");
    // The snapshot was taken after the failed run, so this covers the refused undo alone.
    EXPECT_EQ(Database(t), now);
}

INSTANTIATE_TEST_SUITE_P(Casos, Recusa, ::testing::ValuesIn(kRecusas),
                         [](const ::testing::TestParamInfo<TRecusa>& info) { return info.param.Name; });

TEST_F(Reversao, ADryRunWritesNothingAndTheRealUndoFollows)
{
    TTestDatabase t;
    SeedForUndo(t);
    t.Db().Close();
    const QString before = Database(t);
    const TCliRun run = Run(RunArgs(t));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QString corrected = Database(t);

    const TCliRun dry = Run({"undo", QString::number(RunId(run)), "--dry-run"});

    EXPECT_EQ(dry.Status, 0) << dry.Err;
    // The simulation reports the rows it would delete, yet the database must still be in the
    // corrected state.
    EXPECT_EQ(Database(t), corrected);
    EXPECT_EQ(Number(dry.Out, QString::fromUtf8("Linhas que seriam excluídas de PRODUTODETALHE")),
              Number(run.Out, "Linhas inseridas em PRODUTODETALHE"));
    EXPECT_TRUE(dry.EndsWith(QString::fromUtf8("Simulação da reversão concluída: nada foi gravado."))) << dry.Err;
    EXPECT_TRUE(
        HistoryLine(RunId(dry), Environment()).contains(QString::fromUtf8("reversão de %1 simulada").arg(RunId(run))));

    // The simulation is in the journal by now, but it must not count as an undo, or this one would
    // be refused as a repeat.
    const TCliRun undo = Run({"undo", QString::number(RunId(run))});
    EXPECT_EQ(undo.Status, 0) << undo.Err;
    EXPECT_EQ(Database(t), before);
}

// A dry run of the undo that is still working does not count as an undo of the run.
TEST_F(Reversao, AnUndoGoesAheadWhileADryRunOfItIsStillWorking)
{
    // The test needs its own connection and two programs attached to the database at the same
    // time, so it goes through the server.
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    SeedForUndo(t);
    t.Db().Close();
    const QString before = Database(t);
    const TCliRun run = Run(RunArgs(t) << "--user" << ServerUser(), ServerEnvironment());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QString id = QString::number(RunId(run));
    // Another program holds a product the undo writes back: both undos wait for it.
    auto holder = t.Connect();
    TIBQuery hold(holder.get());
    hold.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM USO' WHERE CODPROD = 'AB0005'");
    // Left uncommitted on purpose: the open transaction keeps the row locked until the rollback
    // below.
    hold.ExecSQL();

    TProgramProcess dry(QStringLiteral(CLI_EXECUTABLE),
                        {"undo", id, "--dry-run", "--user", ServerUser(), "--lock-timeout", "0"}, ServerEnvironment());
    // The real undo starts only once the dry run is seen working in the database. Without this
    // wait it might check the journal before the dry run was entered there, and the test would
    // prove nothing.
    ASSERT_TRUE(WaitForRunningStatement(t, dry.Pid(), 30000)) << dry.Err();
    TProgramProcess undo(QStringLiteral(CLI_EXECUTABLE), {"undo", id, "--user", ServerUser(), "--lock-timeout", "0"},
                         ServerEnvironment());
    EXPECT_TRUE(WaitForRunningStatement(t, undo.Pid(), 30000)) << undo.Err();
    // Frees the row for both programs and drops the change to DESCRICAO, without which the final
    // comparison could not hold.
    holder->DefaultTransaction().Rollback();

    // The wait has a limit, so two undos that blocked each other would fail the test instead of
    // hanging it.
    EXPECT_GE(dry.WaitForEnd(60000), 0);
    EXPECT_GE(undo.WaitForEnd(60000), 0);
    EXPECT_TRUE(dry.ExitedWith(0)) << dry.Err();
    EXPECT_TRUE(undo.ExitedWith(0)) << undo.Err();
    // The dry run wrote nothing, so this state comes from the real undo alone.
    EXPECT_EQ(Database(t), before);
}

// A run's blocks in the journal as stored, and the run's counts: what a damaged journal
// changes.
void Exec(TBancoSqlite& journal, const QString& sql, const QByteArray& bytes = QByteArray())
{
    TComandoSqlite c(journal, sql);
    // Tells null from empty: without the third argument the array is null and nothing is bound,
    // while an empty but non-null array would be bound. SQLite counts parameters from 1, though
    // Bytes counts columns from 0.
    if (!bytes.isNull())
        c.LigaBytes(1, bytes);
    c.Executa();
}

// A block's row: its run's number above its place in the run.
int64_t Block(qint64 run, int place)
{
    // The run's number fills the bits above the lower 32, so the blocks of a run are consecutive:
    // run 3, place 1 gives 3 * 4294967296 + 1 = 12884901889. Places start at 0 but the messages
    // count from 1, so place 1 is "bloco de produtos 2".
    return (int64_t(run) << 32) + place;
}

class DiarioDanificado : public Reversao {
protected:
    // Opens the journal file directly, past TDiario. Callers keep the result in a block of its own
    // so that it is closed before the program or a TDiario opens the same file.
    TBancoSqlite Journal() const { return TBancoSqlite(TDiario::ArquivoDoDiario(JournalDir())); }
};

TEST_F(DiarioDanificado, AChangedByteAnywhereInABlockIsRefusedBeforeAnythingIsWritten)
{
    TTestDatabase t;
    SeedForUndo(t);
    t.Db().Close();
    const TCliRun run = Run(RunArgs(t));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const qint64 id = RunId(run);
    const QString corrected = Database(t);
    QByteArray original;
    {
        TBancoSqlite journal = Journal();
        TComandoSqlite read(journal, "SELECT dados FROM produtos");
        ASSERT_TRUE(read.Proxima());
        original = read.Bytes(0);
        // The few seeded products fit in one block. The updates below have no WHERE and rely on
        // there being just this row.
        ASSERT_FALSE(read.Proxima());
    }
    const QString refused = QString::fromUtf8("A correção %1 não pode ser revertida: o bloco de produtos 1 não "
                                              "confere com a sua soma de verificação. Nada foi gravado.")
                                .arg(id);

    for (int i = 0; i < original.size(); ++i) {
        QByteArray changed = original;
        // Flipping the lowest bit always gives a different byte, for example 0x41 becomes 0x40.
        // The copy is made afresh from the original each time, so only one byte is wrong at once.
        changed[i] = char(changed[i] ^ 0x01);
        {
            TBancoSqlite journal = Journal();
            Exec(journal, "UPDATE produtos SET dados = ?", changed);
        }
        TDiario diario(JournalDir());
        try {
            // Called in this process, because starting the program once for each byte would be
            // slow. It has to throw for every position, with the same message.
            ExecucaoReversivel(diario, id);
            ADD_FAILURE() << "a change at byte " << i << " was taken";
        } catch (const EReversaoRecusada& e) {
            EXPECT_EQ(e.Message(), refused) << "byte " << i;
        }
    }
    // Through the program, with the last byte still changed.
    const TCliRun undo = Run({"undo", QString::number(id)});
    EXPECT_EQ(undo.Status, 2) << undo.Err;
    EXPECT_TRUE(undo.EndsWith(refused)) << undo.Err;
    EXPECT_EQ(Database(t), corrected);
    EXPECT_TRUE(HistoryLine(id, Environment()).contains(QString::fromUtf8("correção gravada")));

    {
        TBancoSqlite journal = Journal();
        // With the original bytes back, the undo succeeds: the damage alone caused the refusals,
        // and the failed attempts left no mark on the run.
        Exec(journal, "UPDATE produtos SET dados = ?", original);
    }
    EXPECT_EQ(Run({"undo", QString::number(id)}).Status, 0);
}

// One way to damage the journal of a finished run. Damage gets the open journal and the run's
// number, and Message is what the undo must then say.
struct TDano {
    const char* Name;
    std::function<void(TBancoSqlite&, qint64)> Damage;
    const char* Message;  // after "A correção N não pode ser revertida: "
};

class Dano : public DiarioDanificado, public ::testing::WithParamInterface<TDano> {};

// The 1100 products fill blocks of 512, 512 and 76, at places 0, 1 and 2. The damage is done
// between the run and the undo, while the database itself stays as the run left it.
TEST_P(Dano, UndoRefusesNamingTheRunAndWhatIsWrongAndWritesNothing)
{
    const TDano& c = GetParam();
    TTestDatabase t;
    // Three blocks of products: two full ones and a short one.
    t.Exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1100) DO BEGIN "
           "INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES (LPAD(:I, 6, '0'), '000'); I = I + 1; END END");
    t.Db().Close();
    const TCliRun run = Run(RunArgs(t));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const qint64 id = RunId(run);
    const QString corrected = Database(t);
    {
        TBancoSqlite journal = Journal();
        c.Damage(journal, id);
    }

    const TCliRun undo = Run({"undo", QString::number(id)});

    EXPECT_EQ(undo.Status, 2) << undo.Err;
    EXPECT_TRUE(undo.EndsWith(QString::fromUtf8("A correção %1 não pode ser revertida: %2. Nada foi gravado.")
                                  .arg(id)
                                  .arg(QString::fromUtf8(c.Message))))
        << undo.Err;
    EXPECT_EQ(undo.Out, "");
    EXPECT_EQ(Database(t), corrected);
    // The damage must not stop history from working. A refused undo isn't journalled either: an
    // entry of its own would add a line to the two expected.
    const TCliRun history = Run({"history"});
    EXPECT_EQ(history.Status, 0) << history.Err;
    EXPECT_EQ(history.Out.count('\n'), 2) << history.Out;
    EXPECT_TRUE(HistoryLine(id, Environment()).contains(QString::fromUtf8("correção gravada")));
}

// Each case is caught by a different check: the sequence of blocks, their checksums or the run's
// own totals. RunCountEdited leaves every block intact, so only the sum of the blocks, 1100
// against 1101, gives it away.
INSTANTIATE_TEST_SUITE_P(
    Casos, Dano,
    ::testing::Values(
        TDano{"MiddleBlockDeleted",
              [](TBancoSqlite& j, qint64 id) {
                  // The block at place 2 is still there, so the gap shows in the sequence.
                  Exec(j, QStringLiteral("DELETE FROM produtos WHERE id = %1").arg(Block(id, 1)));
              },
              "falta o bloco de produtos 2"},
        TDano{"LastBlockDeleted",
              [](TBancoSqlite& j, qint64 id) {
                  // Nothing follows the last block, so the sequence looks complete. The loss shows
                  // only in the total: 512 + 512 = 1024 against the 1100 the run recorded.
                  Exec(j, QStringLiteral("DELETE FROM produtos WHERE id = %1").arg(Block(id, 2)));
              },
              "os blocos guardam 1024 produtos e a execução registrou 1100 linhas inseridas em PRODUTODETALHE"},
        TDano{"BlockCountEdited",
              [](TBancoSqlite& j, qint64 id) {
                  // The stored bytes are untouched; the refusal shows that the checksum covers the
                  // block's count as well as its data.
                  Exec(j, QStringLiteral("UPDATE produtos SET quantidade = 511 WHERE id = %1").arg(Block(id, 0)));
              },
              "o bloco de produtos 1 não confere com a sua soma de verificação"},
        TDano{"RunCountEdited", [](TBancoSqlite& j, qint64) { Exec(j, "UPDATE execucao SET produtos = 1101"); },
              "os blocos guardam 1100 linhas de PRODUTO atualizadas e a execução registrou 1101"},
        // A journal from before the blocks carried checksums: readable, but not to undo from.
        TDano{"OlderJournalWithoutChecksums",
              [](TBancoSqlite& j, qint64) {
                  // The column and the version number go back together, so the file passes for a
                  // whole journal of the older layout and not for a current one that lost a
                  // column.
                  j.Executa("ALTER TABLE produtos DROP COLUMN soma");
                  j.Executa("PRAGMA user_version = 1");
              },
              "o bloco de produtos 1 foi gravado por uma versão anterior da ferramenta, sem soma de verificação, e "
              "não há como conferi-lo"}),
    [](const ::testing::TestParamInfo<TDano>& info) { return info.param.Name; });

}  // namespace
