// The command line, run as its own process against real databases.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>

#include "controllers/ClassesConversaoController.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "support/CliSupport.h"
#include "support/ProcessSupport.h"
#include "support/TestSupport.h"

namespace {

using Access = TTestDatabase::Access;

const QString kSucesso = QString::fromUtf8("Correção concluída com sucesso!");

}  // namespace

TEST_F(Cli, CountShowsProductsAndThoseWithoutDetailAndWritesNothing)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003", "000003"}, {"000001"});
    t.Db().Close();
    const QString before = Database(t);

    const TCliRun run = Run({"count", "--database", t.ConnectionString()});

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "Produtos: 4\nProdutos sem PRODUTODETALHE: 3\n");
    EXPECT_EQ(Database(t), before);
}

struct TSameAsWindow {
    const char* Name;
    bool FromFile;
    bool UpdateProducts;
    Access Via;
};

class SameAsWindow : public Cli, public ::testing::WithParamInterface<TSameAsWindow> {};

TEST_P(SameAsWindow, WritesTheRowsTheWindowWrites)
{
    const TSameAsWindow& c = GetParam();
    if (c.Via == Access::Server && !TTestDatabase::ServerAvailable())
        GTEST_SKIP() << "no local server in this run";
    const QStringList codes = {"000001", "000002", "000003", "000004"};
    const QStringList complete = {"000003"};
    TTestDatabase window(c.Via);
    TTestDatabase cli(c.Via);
    window.SeedProducts(codes, complete);
    cli.SeedProducts(codes, complete);
    ASSERT_TRUE(WindowRun(window, TypicalList(), c.UpdateProducts));
    cli.Db().Close();

    QStringList args = {"run", "--database", cli.ConnectionString()};
    if (c.FromFile)
        // As a Windows editor saves it: byte-order mark, CR LF, a blank line at the end.
        args << "--params"
             << File("valores.txt", "\xEF\xBB\xBF" + TypicalAssignments().join("\r\n").toUtf8() + "\r\n\r\n");
    else
        args << "--set" << TypicalAssignments();
    if (c.UpdateProducts)
        args << "--update-products";
    if (c.Via == Access::Server)
        args << "--user" << ServerUser();
    const TCliRun run = Run(args, c.Via == Access::Server ? ServerEnvironment() : Environment());

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Database(cli), Database(window));
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_TRUE(run.EndsWith(boxes.Entries[0].Text)) << run.Err;
    EXPECT_TRUE(run.Err.startsWith("Corrigindo Produtos - Registro 1 de 4 (")) << run.Err;
    EXPECT_TRUE(run.Err.contains("\nCorrigindo Produtos - Registro 4 de 4 (100%")) << run.Err;
    EXPECT_EQ(Number(run.Out, "Linhas inseridas em PRODUTODETALHE"), 3);
    EXPECT_EQ(Number(run.Out, "Produtos atualizados"), c.UpdateProducts ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameAsWindow,
                         ::testing::Values(TSameAsWindow{"SetWithProducts", false, true, Access::Embedded},
                                           TSameAsWindow{"ParamsFileWithProducts", true, true, Access::Embedded},
                                           TSameAsWindow{"SetDetailOnly", false, false, Access::Embedded},
                                           TSameAsWindow{"ParamsFileThroughTheServer", true, true, Access::Server}),
                         [](const ::testing::TestParamInfo<TSameAsWindow>& info) { return info.param.Name; });

struct TRejected {
    const char* Name;
    std::vector<const char*> Args;   // %DB: a database that does not exist; %DIR: the test's folder
    const char* ParamsFile;          // written to %DIR/valores.txt when given
    std::vector<const char*> Message;
};

const TRejected kRejected[] = {
    {"LongerThanTheField", {"run", "--database", "%DB", "--set", "CST=1234"}, nullptr, {"CST", "no máximo 3"}},
    {"SixthCharacterOfLucroST", {"run", "--database", "%DB", "--set", "LUCROST=12,345"}, nullptr,
     {"LUCROST", "no máximo 5"}},
    {"CommaWhereOnlyDigits", {"run", "--database", "%DB", "--set", "ALIQECF=1,5"}, nullptr,
     {"ALIQECF", "\",\"", "só dígitos (0 a 9)."}},
    {"FullStopInARate", {"run", "--database", "%DB", "--set", "ALIQICMS=7.5"}, nullptr,
     {"ALIQICMS", "\".\"", "só dígitos (0 a 9) e vírgula."}},
    {"LetterInACode", {"run", "--database", "%DB", "--set", "STPIS=1a"}, nullptr, {"STPIS", "\"a\"", "só dígitos"}},
    {"BlankInACode", {"run", "--database", "%DB", "--set", "CODCSOSN= 10"}, nullptr, {"CODCSOSN", "\" \""}},
    {"OtherLetterForTheFlag", {"run", "--database", "%DB", "--set", "SUBSTRIB=x"}, nullptr,
     {"SUBSTRIB", "só S ou N"}},
    {"TwoLettersForTheFlag", {"run", "--database", "%DB", "--set", "SUBSTRIB=SN"}, nullptr,
     {"SUBSTRIB", "no máximo 1"}},
    {"UnknownKey", {"run", "--database", "%DB", "--set", "CST=60", "XPTO=1"}, nullptr,
     {"Chave desconhecida", "XPTO"}},
    {"AssignmentWithoutEquals", {"run", "--database", "%DB", "--set", "CST"}, nullptr, {"CHAVE=VALOR"}},
    {"BadLineInTheParamsFile", {"run", "--database", "%DB", "--params", "%DIR/valores.txt"}, "CST=60\nALIQPIS=1a\n",
     {"ALIQPIS", "linha 2", "\"a\""}},
    {"UnknownKeyInTheParamsFile", {"run", "--database", "%DB", "--params", "%DIR/valores.txt"}, "ALIQ=1\n",
     {"Chave desconhecida", "ALIQ"}},
    {"ParamsFileMissing", {"run", "--database", "%DB", "--params", "%DIR/nenhum.txt"}, nullptr,
     {"arquivo de parâmetros", "nenhum.txt"}},
    {"PasswordOption", {"run", "--database", "%DB", "--password", "segredo"}, nullptr, {"ISC_PASSWORD"}},
    {"PasswordOptionWithItsValue", {"count", "--database", "%DB", "--password=segredo"}, nullptr, {"ISC_PASSWORD"}},
    {"NoCommand", {}, nullptr, {"Falta o comando"}},
    {"UnknownCommand", {"fix", "--database", "%DB"}, nullptr, {"Comando desconhecido", "fix"}},
    {"NoDatabase", {"run", "--set", "CST=60"}, nullptr, {"--database"}},
    {"UnknownOption", {"run", "--database", "%DB", "--force"}, nullptr, {"--force"}},
    {"CountTakesNoValues", {"count", "--database", "%DB", "--set", "CST=60"}, nullptr, {"--set"}},
    {"OptionWithoutItsValue", {"run", "--database", "%DB", "--report"}, nullptr, {"--report"}},
    {"LockWaitThatIsNoNumber", {"run", "--database", "%DB", "--lock-timeout", "meia"}, nullptr,
     {"--lock-timeout", "meia"}},
    {"NegativeLockWait", {"run", "--database", "%DB", "--lock-timeout=-5"}, nullptr, {"--lock-timeout", "-5"}},
    {"ReportInAMissingFolder", {"run", "--database", "%DB", "--report", "%DIR/nenhuma/r.csv"}, nullptr,
     {"relatório", "r.csv"}},
};

class Rejected : public Cli, public ::testing::WithParamInterface<TRejected> {};

TEST_P(Rejected, BeforeAnythingIsOpenedNamingWhatIsWrong)
{
    const TRejected& c = GetParam();
    if (c.ParamsFile)
        File("valores.txt", c.ParamsFile);
    QStringList args;
    for (const char* arg : c.Args)
        args << QString::fromUtf8(arg).replace("%DB", home.path() + "/NAOEXISTE.FB").replace("%DIR", home.path());

    const TCliRun run = Run(args);

    // A database that cannot be opened would give 3; the settings file is read only on the
    // way to opening the database.
    EXPECT_EQ(run.Status, 2) << run.Err;
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_EQ(run.Out, "");
    for (const char* part : c.Message)
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(part))) << run.Err.toStdString() << " lacks " << part;
    EXPECT_FALSE(run.Err.contains("segredo"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Rejected, ::testing::ValuesIn(kRejected),
                         [](const ::testing::TestParamInfo<TRejected>& info) { return info.param.Name; });

TEST_F(Cli, DryRunLeavesTheDatabaseAsItWasAndCountsWhatTheRealRunThenWrites)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000002", "000003", "000004"}, {"000001"});
    t.Db().Close();
    const QString before = Database(t);
    QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--set"};
    args << TypicalAssignments();

    const TCliRun dry = Run(QStringList(args) << "--dry-run");

    EXPECT_EQ(dry.Status, 0) << dry.Err;
    EXPECT_EQ(Database(t), before);
    EXPECT_TRUE(dry.EndsWith(QString::fromUtf8("Simulação concluída: nada foi gravado."))) << dry.Err;
    const int inserts = Number(dry.Out, "Linhas que seriam inseridas em PRODUTODETALHE");
    const int updates = Number(dry.Out, "Produtos que seriam atualizados");
    EXPECT_EQ(inserts, 3);
    EXPECT_EQ(updates, 4);

    const TCliRun real = Run(args);

    EXPECT_EQ(real.Status, 0) << real.Err;
    EXPECT_TRUE(real.EndsWith(kSucesso)) << real.Err;
    EXPECT_EQ(Number(real.Out, "Linhas inseridas em PRODUTODETALHE"), inserts);
    EXPECT_EQ(Number(real.Out, "Produtos atualizados"), updates);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE").toInt(), 1 + inserts);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 = '060'").toInt(), updates);
}

class Report : public Cli, public ::testing::WithParamInterface<bool> {};

TEST_P(Report, BeforeAndAfterAreTheDatabasesValuesAndADryRunIsMarked)
{
    const bool updateProducts = GetParam();
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"}, {"000001"});
    // A second row with the code 000002 but other values, and a product with empty columns.
    t.Exec("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB, ALIQICMSREG00, BASEICMSREG00, "
           "ALIQICMSPDV, ALIQISS) VALUES ('000002', '040', 'S', 6.5, 7, 8, 9, 10.25)");
    t.Exec("INSERT INTO PRODUTO (CODPROD) VALUES ('000003')");
    t.Db().Close();
    const std::vector<QStringList> before = TaxRows(t);
    QStringList args = {"run", "--database", t.ConnectionString(), "--set"};
    args << TypicalAssignments();
    if (updateProducts)
        args << "--update-products";

    const TCliRun dry = Run(QStringList(args) << "--dry-run" << "--report" << home.path() + "/simulacao.csv");
    const TCliRun real = Run(QStringList(args) << "--report" << home.path() + "/correcao.csv");

    ASSERT_EQ(dry.Status, 0) << dry.Err;
    ASSERT_EQ(real.Status, 0) << real.Err;
    const std::vector<QStringList> after = TaxRows(t);
    ASSERT_EQ(after.size(), before.size());
    const QStringList header = ReadLines(home.path() + "/correcao.csv").mid(0, 1);
    ASSERT_EQ(header, QStringList{"CODPROD;DETALHE_INSERIDO;CODTRIBUT00_ANTES;CODTRIBUT00_DEPOIS;SUBSTRIB_ANTES;"
                                  "SUBSTRIB_DEPOIS;LUCROSUBSTRIB_ANTES;LUCROSUBSTRIB_DEPOIS;ALIQICMSREG00_ANTES;"
                                  "ALIQICMSREG00_DEPOIS;BASEICMSREG00_ANTES;BASEICMSREG00_DEPOIS;ALIQICMSPDV_ANTES;"
                                  "ALIQICMSPDV_DEPOIS;ALIQISS_ANTES;ALIQISS_DEPOIS;SIMULACAO"});
    for (const char* dryRun : {"S", "N"}) {
        // Every row of the three products that lacked their detail row (not 000001).
        QStringList expected = header;
        for (std::size_t r = 1; r < before.size(); ++r) {
            QStringList fields = {before[r][0], "S"};
            for (int c = 1; c <= 7; ++c)
                fields << before[r][c] << after[r][c];
            expected << fields.join(';') + ';' + dryRun;
        }
        const QString file = home.path() + (dryRun == QLatin1String("S") ? "/simulacao.csv" : "/correcao.csv");
        EXPECT_EQ(ReadLines(file), expected) << dryRun;
    }
    EXPECT_EQ(after[1] != before[1], updateProducts);
}

INSTANTIATE_TEST_SUITE_P(Cases, Report, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithProducts" : "DetailOnly";
                         });

struct TFailedRun {
    const char* Name;
    const char* Assignment;
    const char* Trigger;   // makes the database refuse a product, when given
};

class FailedRun : public Cli, public ::testing::WithParamInterface<TFailedRun> {};

TEST_P(FailedRun, ExitsWithOneRollsBackWritesNoReportAndEndsWithTheWindowsMessage)
{
    const TFailedRun& c = GetParam();
    TTestDatabase window;
    TTestDatabase cli;
    for (TTestDatabase* t : {&window, &cli}) {
        t->SeedProducts({"000001", "000002", "000003"});
        if (c.Trigger) {
            t->Exec("CREATE EXCEPTION RECUSADO 'produto 000002 recusado'");
            t->Exec(c.Trigger);
        }
    }
    TStringList params = TypicalList();
    const QStringList assignment = QString::fromUtf8(c.Assignment).split('=');
    params.SetValues(assignment[0], assignment[1]);
    WindowRun(window, params, true);
    cli.Db().Close();
    const QString before = Database(cli);
    const QString report = home.path() + "/r.csv";

    const TCliRun run = Run({"run", "--database", cli.ConnectionString(), "--update-products", "--set",
                             QString::fromUtf8(c.Assignment), "--report", report});

    EXPECT_EQ(run.Status, 1) << run.Err;
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_TRUE(run.EndsWith(boxes.Entries[0].Text)) << run.Err;
    EXPECT_EQ(Database(cli), before);
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRun,
    ::testing::Values(TFailedRun{"ValueThatIsNoNumber", "ALIQPIS=,,", nullptr},
                      TFailedRun{"DatabaseRefusesAProduct", "CST=60",
                                 "CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
                                 "IF (NEW.CODPROD = '000002') THEN EXCEPTION RECUSADO; END"}),
    [](const ::testing::TestParamInfo<TFailedRun>& info) { return info.param.Name; });

TEST_F(Cli, ARowAnotherProgramHoldsEndsTheRunAfterTheLockWaitWithNothingWritten)
{
    if (!TTestDatabase::ServerAvailable())
        GTEST_SKIP() << "no local server in this run";
    TTestDatabase t(Access::Server);
    t.SeedProducts({"000001", "000002", "000003"});
    t.Db().Close();
    const QString before = Database(t);
    // A till with product 000002 in a transaction that stays open.
    const std::unique_ptr<TIBDatabase> till = t.Connect();
    TIBQuery sale(till.get());
    sale.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM VENDA' WHERE CODPROD = '000002'");
    sale.ExecSQL();

    QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--lock-timeout", "1", "--set"};
    const TCliRun run = Run(args << TypicalAssignments(), ServerEnvironment());

    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("O produto \"000002\" está em uso por outro programa"))) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("não foi liberado em 1 segundo."))) << run.Err;
    EXPECT_TRUE(run.Err.contains("Nada foi gravado")) << run.Err;
    till->DefaultTransaction().Rollback();
    EXPECT_EQ(Database(t), before);
}

TEST_F(Cli, AMissingDatabaseFileExitsWithThree)
{
    const TCliRun missing = Run({"count", "--database", home.path() + "/NAOEXISTE.FB"});
    EXPECT_EQ(missing.Status, 3) << missing.Err;
    EXPECT_TRUE(missing.Err.contains("NAOEXISTE.FB")) << missing.Err;
}

TEST_F(Cli, AWrongPasswordExitsWithThreeWithoutShowingIt)
{
    if (!TTestDatabase::ServerAvailable())
        GTEST_SKIP() << "no local server in this run";
    TTestDatabase t(Access::Server);
    QProcessEnvironment env = Environment();
    env.insert("ISC_PASSWORD", "senha-errada-123");
    const TCliRun refused = Run({"run", "--database", t.ConnectionString(), "--user", "SYSDBA"}, env);
    EXPECT_EQ(refused.Status, 3) << refused.Err;
    EXPECT_FALSE(refused.Err.contains("senha-errada-123")) << refused.Err;
}

TEST_F(Cli, ThePasswordIsNeverOnTheProcessesCommandLine)
{
    if (!TTestDatabase::ServerAvailable())
        GTEST_SKIP() << "no local server in this run";
    TTestDatabase t(Access::Server);
    t.SeedProducts({"000001", "000002"});
    const QString password = ServerPassword();
    ASSERT_FALSE(password.isEmpty());

    // Another transaction holds every product row, so the run waits inside its walk
    // until that transaction ends.
    auto holder = t.Connect();
    TIBQuery hold(holder.get());
    hold.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM USO'");
    hold.ExecSQL();

    QProcess p;
    p.setProcessEnvironment(ServerEnvironment());
    p.start(QStringLiteral(CLI_EXECUTABLE),
            {"run", "--database", t.ConnectionString(), "--user", ServerUser(), "--update-products"});
    p.setReadChannel(QProcess::StandardError);
    QByteArray err;
    while (!err.contains("Registro 1 de 2") && p.waitForReadyRead(30000))
        err += p.readAllStandardError();
    ASSERT_TRUE(err.contains("Registro 1 de 2")) << err.toStdString();

    const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
    QFile cmdline(proc + "cmdline");
    QFile environ(proc + "environ");
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    const QByteArray args = cmdline.readAll();
    EXPECT_TRUE(args.contains(t.ConnectionString().toUtf8())) << "not the program's command line";
    EXPECT_FALSE(args.contains(password.toUtf8()));
    EXPECT_TRUE(environ.readAll().contains("ISC_PASSWORD=" + password.toUtf8()));

    holder->DefaultTransaction().Rollback();
    ASSERT_TRUE(p.waitForFinished(60000));
    err += p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_FALSE(err.contains(password.toUtf8()));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "2");
}

struct TInterrupted {
    const char* Name;
    int Signal;
    const char* Reason;
};

class Interrupted : public Cli, public ::testing::WithParamInterface<TInterrupted> {};

TEST_P(Interrupted, DuringARunRollsItBackAndExitsWithOneSayingSo)
{
    const TInterrupted& c = GetParam();
    if (!TTestDatabase::ServerAvailable())
        GTEST_SKIP() << "no local server in this run";
    TTestDatabase t(Access::Server);
    t.SeedProducts({"000001", "000002", "000003"});
    t.Db().Close();
    const QString before = Database(t);
    // Another program holds a product row: the run waits for it inside a database call,
    // which only a cancel ends.
    auto holder = t.Connect();
    TIBQuery hold(holder.get());
    hold.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM USO' WHERE CODPROD = '000002'");
    hold.ExecSQL();

    TProgramProcess cli(QStringLiteral(CLI_EXECUTABLE),
                        QStringList{"run", "--database", t.ConnectionString(), "--user", ServerUser(),
                                    "--update-products", "--set"}
                            << TypicalAssignments(),
                        ServerEnvironment());
    ASSERT_TRUE(WaitForRunningStatement(t, cli.Pid(), 30000)) << cli.Err();
    const double seconds = cli.Signal(c.Signal, 5000);

    EXPECT_GE(seconds, 0) << "still running 5 s later";
    EXPECT_TRUE(cli.ExitedWith(1)) << cli.Err();
    const QString message = QString::fromUtf8("Ocorreu um erro durante a correção dos dados! Motivo: O programa foi "
                                              "interrompido por %1; nada foi gravado.")
                                .arg(QString::fromUtf8(c.Reason));
    EXPECT_TRUE(('\n' + cli.Err()).endsWith('\n' + message + '\n')) << cli.Err();
    EXPECT_EQ(cli.Out(), "");
    holder->DefaultTransaction().Rollback();
    EXPECT_EQ(Database(t), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Interrupted,
    ::testing::Values(TInterrupted{"CtrlC", SIGINT, "Ctrl+C (SIGINT)"},
                      TInterrupted{"Term", SIGTERM, "pedido de término (SIGTERM)"},
                      TInterrupted{"TerminalClosed", SIGHUP, "fechamento do terminal (SIGHUP)"}),
    [](const ::testing::TestParamInfo<TInterrupted>& info) { return std::string(info.param.Name); });
