// The command line, run as its own process against real databases.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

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

// The text a real run must end with. It goes through fromUtf8 because it holds accented letters,
// and the tests compare it with decoded output.
const QString kSucesso = QString::fromUtf8("Correção concluída com sucesso!");

}  // namespace

// The counts are of rows, not of distinct codes: 000003 is seeded on two rows, so there are 4
// products, and 3 without detail (000002 once and 000003 twice). Only 000001 has its detail row.
// The two lines are compared whole, so other text on standard output would fail the test too.
TEST_F(Cli, CountShowsProductsAndThoseWithoutDetailAndWritesNothing)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003", "000003"}, {"000001"});
    t.Db().Close();
    // A snapshot taken before the program runs. Comparing it with one taken afterwards shows that
    // nothing was written, without naming the tables that might have changed.
    const QString before = Database(t);

    const TCliRun run = Run({"count", "--database", t.ConnectionString()});

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "Produtos: 4\nProdutos sem PRODUTODETALHE: 3\n");
    EXPECT_EQ(Database(t), before);
}

// One case of the comparison between the two ways to run the correction. FromFile chooses --params
// over --set for the same values, UpdateProducts adds the product rows to the detail rows, and Via
// says how both databases are reached. Name becomes part of the test's name, so it must be unique
// and hold only letters, digits or underscores.
struct TSameAsWindow {
    const char* Name;
    bool FromFile;
    bool UpdateProducts;
    Access Via;
};

class ComoNaJanela : public Cli, public ::testing::WithParamInterface<TSameAsWindow> {};

// Two databases are seeded alike; the window's code corrects one inside this process and the
// program corrects the other. The expected rows are whatever the window wrote, so a change in the
// rules needs no new table of values here, but a change made on one side alone fails.
TEST_P(ComoNaJanela, WritesTheRowsTheWindowWrites)
{
    const TSameAsWindow& c = GetParam();
    NEEDS_LOCAL_SERVER(c.Via);
    const QStringList codes = {"000001", "000002", "000003", "000004"};
    const QStringList complete = {"000003"};
    TTestDatabase window(c.Via);
    TTestDatabase cli(c.Via);
    window.SeedProducts(codes, complete);
    cli.SeedProducts(codes, complete);
    // The window's run also leaves its message box in boxes, which the checks below use as the
    // text the program has to end with. It must therefore come before them, and the test stops
    // here if the window's own run fails.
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
    // Only the user's name is given as an option. The password travels in the environment that
    // ServerEnvironment gives the process.
    if (c.Via == Access::Server)
        args << "--user" << ServerUser();
    const TCliRun run = Run(args, c.Via == Access::Server ? ServerEnvironment() : Environment());

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Database(cli), Database(window));
    // Exactly one box is required before Entries[0] is read: with none the index would be out of
    // range, and with two it would not be clear which one the program should repeat.
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_TRUE(run.EndsWith(boxes.Entries[0].Text)) << run.Err;
    // The summary of what the run will do, then the progress from the first record.
    EXPECT_TRUE(run.Err.startsWith("Banco: ")) << run.Err;
    // Both searches must land on the same place: the first mention of the progress text is the
    // line for record 1, and it starts a line. The + 1 steps over the line break. If neither text
    // is there, the left side is -1 and the right side 0, so missing progress fails as well.
    EXPECT_EQ(run.Err.indexOf("Corrigindo Produtos"), run.Err.indexOf("\nCorrigindo Produtos - Registro 1 de 4 (") + 1)
        << run.Err;
    EXPECT_TRUE(run.Err.contains("\nCorrigindo Produtos - Registro 4 de 4 (100%")) << run.Err;
    // Four codes less 000003, which already has its detail row, leave 3 insertions. The same 3
    // products are updated, but only when --update-products was given; otherwise the count is
    // still printed, as 0.
    EXPECT_EQ(Number(run.Out, "Linhas inseridas em PRODUTODETALHE"), 3);
    EXPECT_EQ(Number(run.Out, "Produtos atualizados"), c.UpdateProducts ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, ComoNaJanela,
                         ::testing::Values(TSameAsWindow{"SetWithProducts", false, true, Access::Embedded},
                                           TSameAsWindow{"ParamsFileWithProducts", true, true, Access::Embedded},
                                           TSameAsWindow{"SetDetailOnly", false, false, Access::Embedded},
                                           TSameAsWindow{"ParamsFileThroughTheServer", true, true, Access::Server}),
                         [](const ::testing::TestParamInfo<TSameAsWindow>& info) { return info.param.Name; });

// One command line that must be refused, with what the refusal has to say. The placeholders are
// expanded in Args and in Message alike, so an expected text can name a path that is known only
// while the test runs.
struct TRejected {
    const char* Name;
    // %DB: the test's database, which must come out unchanged; %DIR: the test's folder;
    // %FIFO: a FIFO there; %BIG: a parameter file one byte over the bound; %LINK: a
    // symbolic link to a file that does not exist; %LINKFILE: one to an existing file.
    std::vector<const char*> Args;
    // A null pointer and an empty string differ here: null writes no file, while "" writes a file
    // of no bytes, which the EmptyParamsFile case needs.
    const char* ParamsFile;  // written to %DIR/valores.txt when given
    // Each fragment must be found somewhere in standard error. Their order and the text between
    // them are not checked, so a fragment that has to be exact is written out whole.
    std::vector<const char*> Message;
};

// Each entry becomes a test of its own, so a new refusal needs only a new entry with a unique
// name. LUCROST=12,345 has six characters against a limit of five, for example. Where several
// values are wrong, as BASEICMS=1,,5 with ALIQECF=101, one fragment holds both lines, so the
// program must report all of them at once and in that order. In BarePairAfterSetWithEquals,
// position 5 counts from the command itself: run, --database, its value, --set=CST=60, and then
// the bare pair.
const TRejected kRejected[] = {
    {"LongerThanTheField", {"run", "--database", "%DB", "--set", "CST=1234"}, nullptr, {"CST", "no máximo 3"}},
    {"SixthCharacterOfLucroST",
     {"run", "--database", "%DB", "--set", "LUCROST=12,345"},
     nullptr,
     {"LUCROST", "no máximo 5"}},
    {"CommaWhereOnlyDigits",
     {"run", "--database", "%DB", "--set", "ALIQECF=1,5"},
     nullptr,
     {"ALIQECF", "\",\"", "só dígitos (0 a 9)."}},
    {"FullStopInARate",
     {"run", "--database", "%DB", "--set", "ALIQICMS=7.5"},
     nullptr,
     {"ALIQICMS", "\".\"", "só dígitos (0 a 9) e vírgula."}},
    {"LetterInACode", {"run", "--database", "%DB", "--set", "STPIS=1a"}, nullptr, {"STPIS", "\"a\"", "só dígitos"}},
    {"BlankInACode", {"run", "--database", "%DB", "--set", "CODCSOSN= 10"}, nullptr, {"CODCSOSN", "\" \""}},
    {"OtherLetterForTheFlag", {"run", "--database", "%DB", "--set", "SUBSTRIB=x"}, nullptr, {"SUBSTRIB", "só S ou N"}},
    {"TwoLettersForTheFlag",
     {"run", "--database", "%DB", "--set", "SUBSTRIB=SN"},
     nullptr,
     {"SUBSTRIB", "no máximo 1"}},
    {"UnknownKey", {"run", "--database", "%DB", "--set", "CST=60", "XPTO=1"}, nullptr, {"Chave desconhecida", "XPTO"}},
    {"AssignmentWithoutEquals", {"run", "--database", "%DB", "--set", "CST"}, nullptr, {"CHAVE=VALOR"}},
    {"BadLineInTheParamsFile",
     {"run", "--database", "%DB", "--params", "%DIR/valores.txt"},
     "CST=60\nALIQPIS=1a\n",
     {"ALIQPIS", "linha 2", "\"a\""}},
    {"UnknownKeyInTheParamsFile",
     {"run", "--database", "%DB", "--params", "%DIR/valores.txt"},
     "ALIQ=1\n",
     {"Chave desconhecida", "ALIQ"}},
    {"ParamsFileMissing",
     {"run", "--database", "%DB", "--params", "%DIR/nenhum.txt"},
     nullptr,
     {"arquivo de parâmetros", "nenhum.txt"}},
    {"PasswordOption", {"run", "--database", "%DB", "--password", "segredo"}, nullptr, {"ISC_PASSWORD"}},
    {"PasswordOptionWithItsValue", {"count", "--database", "%DB", "--password=segredo"}, nullptr, {"ISC_PASSWORD"}},
    // A value the run could not convert, refused before the database is opened.
    {"ValueThatIsNoNumber",
     {"run", "--database", "%DB", "--set", "ALIQPIS=,,"},
     nullptr,
     {"ALIQPIS (Alíq. PIS Saída): \",,\" não é um número (use a vírgula para os decimais)."}},
    {"RateOver100InADryRun",
     {"run", "--database", "%DB", "--dry-run", "--set", "ALIQPIS=165"},
     nullptr,
     {"ALIQPIS (Alíq. PIS Saída): 165 passa de 100 %."}},
    {"ProductValueWithTheProductRows",
     {"run", "--database", "%DB", "--update-products", "--set", "BASEICMS=1,,5", "ALIQECF=101"},
     nullptr,
     {"BASEICMS (Base ICMS): \"1,,5\" não é um número (use a vírgula para os decimais).\n"
      "ALIQECF (Alíq. ECF): 101 passa de 100 %.\n"}},
    {"UnlistedCode",
     {"run", "--database", "%DB", "--set", "CODCSOSN=105", "CSTPIS=50"},
     nullptr,
     {"Cód. CSOSN: 105 não está na tabela do Simples Nacional (101, 102, 103, 201, 202, 203, 300, 400, 500, 900).\n"
      "CST PIS Saída: 50 não está na tabela do PIS nas saídas (01 a 09, 49, 99).\n",
      "--allow-unlisted-codes"}},
    {"NoCommand", {}, nullptr, {"Falta o comando"}},
    {"UnknownCommand", {"fix", "--database", "%DB"}, nullptr, {"Comando desconhecido", "fix"}},
    {"NoDatabase", {"run", "--set", "CST=60"}, nullptr, {"--database"}},
    {"UnknownOption", {"run", "--database", "%DB", "--force"}, nullptr, {"--force"}},
    {"CountTakesNoValues", {"count", "--database", "%DB", "--set", "CST=60"}, nullptr, {"--set"}},
    {"OptionWithoutItsValue", {"run", "--database", "%DB", "--report"}, nullptr, {"--report"}},
    {"LockWaitThatIsNoNumber",
     {"run", "--database", "%DB", "--lock-timeout", "meia"},
     nullptr,
     {"--lock-timeout", "meia"}},
    {"NegativeLockWait", {"run", "--database", "%DB", "--lock-timeout=-5"}, nullptr, {"--lock-timeout", "-5"}},
    {"ReportInAMissingFolder",
     {"run", "--database", "%DB", "--report", "%DIR/nenhuma/r.csv"},
     nullptr,
     {"relatório", "r.csv"}},
    // An empty value, as a script's unset variable gives it, is no value.
    {"EmptyParams",
     {"run", "--database", "%DB", "--update-products", "--params", ""},
     nullptr,
     {"--params recebeu um valor vazio."}},
    {"EmptyParamsWithEquals",
     {"run", "--database", "%DB", "--update-products", "--params="},
     nullptr,
     {"--params recebeu um valor vazio."}},
    {"EmptyBackup",
     {"run", "--database", "%DB", "--backup", "", "--set", "CST=60"},
     nullptr,
     {"--backup recebeu um valor vazio."}},
    {"EmptyReport",
     {"run", "--database", "%DB", "--report", "", "--set", "CST=60"},
     nullptr,
     {"--report recebeu um valor vazio."}},
    {"EmptyUndoReport", {"undo", "1", "--report="}, nullptr, {"--report recebeu um valor vazio."}},
    {"EmptyDatabase", {"count", "--database", ""}, nullptr, {"--database recebeu um valor vazio."}},
    {"EmptyUser",
     {"run", "--database", "%DB", "--user", "", "--set", "CST=60"},
     nullptr,
     {"--user recebeu um valor vazio."}},
    {"EmptyLockWait",
     {"run", "--database", "%DB", "--lock-timeout=", "--set", "CST=60"},
     nullptr,
     {"--lock-timeout recebeu um valor vazio."}},
    {"EmptySet", {"run", "--database", "%DB", "--set", ""}, nullptr, {"--set recebeu um valor vazio."}},
    {"ReportTwice",
     {"run", "--database", "%DB", "--report", "%DIR/a.csv", "--report=%DIR/b.csv"},
     nullptr,
     {"--report foi dada mais de uma vez."}},
    {"DatabaseTwice",
     {"count", "--database", "%DB", "--database", "%DB"},
     nullptr,
     {"--database foi dada mais de uma vez."}},
    {"EmptyParamsFile",
     {"run", "--database", "%DB", "--update-products", "--params", "%DIR/valores.txt"},
     "",
     {"%DIR/valores.txt não tem nenhuma linha CHAVE=VALOR."}},
    {"ParamsFileOfBlankLines",
     {"run", "--database", "%DB", "--update-products", "--params", "%DIR/valores.txt"},
     "\xEF\xBB\xBF\r\n\n\r\n",
     {"%DIR/valores.txt não tem nenhuma linha CHAVE=VALOR."}},
    {"ParamsFromDevNull",
     {"run", "--database", "%DB", "--update-products", "--params", "/dev/null"},
     nullptr,
     {"/dev/null", "não é um arquivo comum"}},
    // A key twice with two values: which one was meant is not the program's to guess.
    {"KeyTwiceInTheParamsFile",
     {"run", "--database", "%DB", "--params", "%DIR/valores.txt"},
     "CST=60\nALIQPIS=1\ncst=10\n",
     {"linha 3: a chave CST já foi dada com outro valor (\"60\")"}},
    {"KeyTwiceAfterOneSet",
     {"run", "--database", "%DB", "--set", "CST=60", "ALIQPIS=1", "cst=10"},
     nullptr,
     {"--set cst=10: a chave CST já foi dada com outro valor (\"60\")"}},
    {"KeyTwiceInTwoSets",
     {"run", "--database", "%DB", "--set", "SUBSTRIB=s", "--set=SUBSTRIB=N"},
     nullptr,
     {"--set SUBSTRIB=N: a chave SUBSTRIB já foi dada com outro valor (\"S\")"}},
    // --set=KEY=VALUE is one pair: the bare pair after it is no value of it.
    {"BarePairAfterSetWithEquals",
     {"run", "--database", "%DB", "--set=CST=60", "ALIQPIS=1"},
     nullptr,
     {"Argumento inesperado na posição 5.", "--set=CHAVE=VALOR leva um só."}},
    // Read up to a bound, without waiting for a writer: nothing endless, huge or not a file.
    {"ParamsFromDevZero",
     {"run", "--database", "%DB", "--params", "/dev/zero"},
     nullptr,
     {"/dev/zero", "não é um arquivo comum"}},
    {"ParamsFromAFolder", {"run", "--database", "%DB", "--params", "%DIR"}, nullptr, {"não é um arquivo comum"}},
    {"ParamsFromAFifoNobodyWrites",
     {"run", "--database", "%DB", "--params", "%FIFO"},
     nullptr,
     {"fifo", "não é um arquivo comum"}},
    {"ParamsFileOverTheBound",
     {"run", "--database", "%DB", "--params", "%BIG"},
     nullptr,
     {"grande.txt tem mais de 64 KiB"}},
    // A link is not followed to create a file of the store's data.
    {"ReportThroughADanglingLink",
     {"run", "--database", "%DB", "--report", "%LINK", "--set", "CST=60"},
     nullptr,
     {"%LINK não pode ser criado: é um link simbólico"}},
    {"ReportThroughALinkToAFile",
     {"run", "--database", "%DB", "--report", "%LINKFILE", "--set", "CST=60"},
     nullptr,
     {"%LINKFILE não pode ser criado: é um link simbólico"}},
    {"BackupThroughADanglingLink",
     {"run", "--database", "%DB", "--backup", "%LINK", "--set", "CST=60"},
     nullptr,
     {"%LINK já existe e não será substituída"}},
    {"BackupThroughALinkToAFile",
     {"run", "--database", "%DB", "--backup", "%LINKFILE", "--set", "CST=60"},
     nullptr,
     {"%LINKFILE já existe e não será substituída"}},
};

// Every name in a folder with what it holds: a file's bytes, a link's target.
QStringList Contents(const QString& folder)
{
    QStringList contents;
    // QDir::System is needed for the list to include FIFOs and links whose target does not exist;
    // without it the comparison would miss exactly the entries the refusal cases create. Sorting
    // by name makes two lists of the same folder comparable.
    for (const QFileInfo& f :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name)) {
        QFile file(f.filePath());
        // The order of the tests matters. A link is described by its target before its contents
        // could be read through it, and isFile comes before open because opening a FIFO to read
        // would wait for a writer that never comes. Folders and FIFOs are listed with nothing
        // after the arrow.
        contents << f.fileName() + " -> "
                        + (f.isSymLink()                                  ? f.symLinkTarget()
                           : f.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                          : "");
    }
    return contents;
}

class Recusada : public Cli, public ::testing::WithParamInterface<TRejected> {};

// Every case gets the same folder and database whether it uses them or not, then runs once. Status
// 2, an empty standard output, an unchanged database and an unchanged folder together show that
// the refusal came before any work was done.
TEST_P(Recusada, BeforeAnythingIsOpenedNamingWhatIsWrong)
{
    const TRejected& c = GetParam();
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    t.Db().Close();
    const QString before = Database(t);
    const QString dir = home.path();
    if (c.ParamsFile)
        File("valores.txt", c.ParamsFile);
    // No process ever opens this FIFO for writing, so a program that simply opened it to read
    // would hang instead of refusing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0600), 0);
    // The bound's size and one byte more, of lines that would each be taken.
    QByteArray big(64 * 1024 + 1, '\n');
    // The replacement is as long as what it replaces, 7 bytes, so the file stays at 65537. With
    // one valid assignment followed by blank lines, its size is the only thing left to refuse.
    big.replace(0, 7, "CST=60\n");
    File("grande.txt", big);
    // The contents let the folder comparison notice a file that was truncated or overwritten
    // through link-arquivo.csv, not just one that was removed.
    File("existente.txt", "de outro programa");
    // alvo.txt is deliberately never created. If the program wrote through this link, the file
    // would appear in the folder and the second listing would differ.
    ASSERT_TRUE(QFile::link(dir + "/alvo.txt", dir + "/link.csv"));
    ASSERT_TRUE(QFile::link(dir + "/existente.txt", dir + "/link-arquivo.csv"));
    // Listed only after the parameter file, the FIFO, the large file and the links are in place,
    // so that any later difference comes from the program.
    const QStringList files = Contents(dir);
    const auto expand = [&](const char* text) {
        // %LINKFILE has to be replaced before %LINK. The other way round, the shorter name would
        // match inside the longer one and leave a path ending in link.csvFILE.
        return QString::fromUtf8(text)
            .replace("%DB", t.ConnectionString())
            .replace("%FIFO", dir + "/fifo")
            .replace("%BIG", dir + "/grande.txt")
            .replace("%LINKFILE", dir + "/link-arquivo.csv")
            .replace("%LINK", dir + "/link.csv")
            .replace("%DIR", dir);
    };
    QStringList args;
    for (const char* arg : c.Args)
        args << expand(arg);

    const TCliRun run = Run(args);

    // The settings file is read only on the way to opening the database.
    EXPECT_EQ(run.Status, 2) << run.Err;
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_EQ(run.Out, "");
    for (const char* part : c.Message)
        EXPECT_TRUE(run.Err.contains(expand(part))) << run.Err.toStdString() << " lacks " << part;
    // The value the password cases pass on the command line: refusing the option must not repeat
    // it on the terminal. For the other cases the check holds trivially.
    EXPECT_FALSE(run.Err.contains("segredo"));
    EXPECT_EQ(Database(t), before);
    EXPECT_EQ(Contents(dir), files) << "nothing written, nothing created";
}

INSTANTIATE_TEST_SUITE_P(Casos, Recusada, ::testing::ValuesIn(kRejected),
                         [](const ::testing::TestParamInfo<TRejected>& info) { return info.param.Name; });

// Covers three rules in one run: --set beats the parameter file, a key may be repeated if its
// value is the same, and the size bound is inclusive. The window's result is again the expected
// one, so a value taken from the wrong source shows up as a different row.
TEST_F(Cli, SetWinsOverTheFileAndAKeyRepeatedWithItsOwnValueIsTaken)
{
    TTestDatabase window;
    TTestDatabase cli;
    window.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    cli.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    ASSERT_TRUE(WindowRun(window, TypicalList(), true));
    cli.Db().Close();
    // The file says CST=10 where --set says 60, gives ALIQPIS twice with one value, and
    // fills the bound to its last byte.
    QByteArray content = TypicalAssignments().join('\n').toUtf8();
    // Guards the replacement below. If the typical assignments were ever spelled differently,
    // nothing would be replaced, file and option would agree, and the test would pass without
    // testing which one wins.
    ASSERT_TRUE(content.contains("cst=60"));
    content.replace("cst=60", "CST=10");
    content += "\nALIQPIS=0,65\n";
    // Pads the file with blank lines to exactly 65536 bytes, the largest size accepted. The
    // refused grande.txt of the Recusada cases is one byte longer, so the two tests pin the bound
    // from both sides.
    content += QByteArray(64 * 1024 - content.size(), '\n');

    // The repeats differ only in case: cst for the key CST, and s for the flag's S. They are
    // accepted because both spellings mean the same value, whereas cst=10 after CST=60 is among
    // the refused cases.
    const TCliRun run = Run({"run", "--database", cli.ConnectionString(), "--update-products", "--params",
                             File("valores.txt", content), "--set", "CST=60", "cst=60", "SUBSTRIB=S", "SUBSTRIB=s"});

    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Database(cli), Database(window));
}

// The simulation runs first on the same database, so its figures can be checked against the real
// run that follows. The other order would leave nothing to simulate, because the real run fills in
// the missing detail rows.
TEST_F(Cli, DryRunLeavesTheDatabaseAsItWasAndCountsWhatTheRealRunThenWrites)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000002", "000003", "000004"}, {"000001"});
    t.Db().Close();
    const QString before = Database(t);
    QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--set"};
    args << TypicalAssignments();

    // The option is appended to a copy. Streaming into args itself would leave --dry-run in the
    // list and turn the second run into another simulation.
    const TCliRun dry = Run(QStringList(args) << "--dry-run");

    EXPECT_EQ(dry.Status, 0) << dry.Err;
    EXPECT_EQ(Database(t), before);
    EXPECT_TRUE(dry.EndsWith(QString::fromUtf8("Simulação concluída: nada foi gravado."))) << dry.Err;
    const int inserts = Number(dry.Out, "Linhas que seriam inseridas em PRODUTODETALHE");
    const int updates = Number(dry.Out, "Produtos que seriam atualizados");
    // Detail rows are counted per code and products per row. Without detail are 000002 on two
    // rows, 000003 and 000004: three codes to insert, four rows to update.
    EXPECT_EQ(inserts, 3);
    EXPECT_EQ(updates, 4);

    const TCliRun real = Run(args);

    EXPECT_EQ(real.Status, 0) << real.Err;
    EXPECT_TRUE(real.EndsWith(kSucesso)) << real.Err;
    EXPECT_EQ(Number(real.Out, "Linhas inseridas em PRODUTODETALHE"), inserts);
    EXPECT_EQ(Number(real.Out, "Produtos atualizados"), updates);
    // The printed counts are checked against the tables themselves: the seeded detail row of
    // 000001 plus the 3 inserted, and the 4 product rows that now hold the code 60 padded to 060.
    // 000001 is not among them, because it already had its detail.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE").toInt(), 1 + inserts);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 = '060'").toInt(), updates);
}

class Relatorio : public Cli, public ::testing::WithParamInterface<bool> {};

// The expected report is built from the tax columns read out of the database before and after the
// real run, not from written-out values. The simulation's report is held to the same after values,
// so it has to predict what the real run then stores.
TEST_P(Relatorio, BeforeAndAfterAreTheDatabasesValuesAndADryRunIsMarked)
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

    // Must come before the real run: once the detail rows exist, no product would be left to
    // report. As it writes nothing, the rows in before are still the starting point for the second
    // run.
    const TCliRun dry = Run(args + QStringList{"--dry-run", "--report", home.path() + "/simulacao.csv"});
    const TCliRun real = Run(QStringList(args) << "--report" << home.path() + "/correcao.csv");

    ASSERT_EQ(dry.Status, 0) << dry.Err;
    ASSERT_EQ(real.Status, 0) << real.Err;
    const std::vector<QStringList> after = TaxRows(t);
    ASSERT_EQ(after.size(), before.size());
    const QStringList header = ReadLines(home.path() + "/correcao.csv").mid(0, 1);
    // The header is asserted word for word and then reused as the first expected line. It has 18
    // columns: three that identify the row, seven pairs of before and after, and the mark of a
    // simulation.
    ASSERT_EQ(header,
              QStringList{"CODPROD;DESCRICAO;DETALHE_INSERIDO;CODTRIBUT00_ANTES;CODTRIBUT00_DEPOIS;SUBSTRIB_ANTES;"
                          "SUBSTRIB_DEPOIS;LUCROSUBSTRIB_ANTES;LUCROSUBSTRIB_DEPOIS;ALIQICMSREG00_ANTES;"
                          "ALIQICMSREG00_DEPOIS;BASEICMSREG00_ANTES;BASEICMSREG00_DEPOIS;ALIQICMSPDV_ANTES;"
                          "ALIQICMSPDV_DEPOIS;ALIQISS_ANTES;ALIQISS_DEPOIS;SIMULACAO"});
    for (const char* dryRun : {"S", "N"}) {
        // Every row of the three products that lacked their detail row (not 000001).
        QStringList expected = header;
        // Starts at 1 to skip 000001, which had its detail row and so is not reported. Both rows
        // of 000002 are expected, although they share one detail row.
        for (std::size_t r = 1; r < before.size(); ++r) {
            // SeedProducts describes its products; the second row of 000002 and 000003 have none.
            const QString descricao = r == 1 ? QStringLiteral("PRODUTO ") + before[r][0] : QString();
            QStringList fields = {before[r][0], descricao, "S"};
            // Column 0 is the product's code; columns 1 to 7 are the tax values, written in pairs
            // as the header orders them.
            for (int c = 1; c <= 7; ++c)
                fields << before[r][c] << after[r][c];
            expected << fields.join(';') + ';' + dryRun;
        }
        // Comparing with a QLatin1String compares the text; comparing two plain character pointers
        // would only compare their addresses.
        const QString file = home.path() + (dryRun == QLatin1String("S") ? "/simulacao.csv" : "/correcao.csv");
        EXPECT_EQ(ReadLines(file), expected) << dryRun;
    }
    // Keeps the comparison above from passing on nothing. With --update-products the first row of
    // 000002 must really have changed, and without it the row must be as it was, so that before
    // and after are equal in the report.
    EXPECT_EQ(after[1] != before[1], updateProducts);
}

// A code's second row met after another product was reported: the walk starts again, and
// the report and the counts hold each row once.
TEST_F(Cli, AWalkThatStartsAgainReportsAndCountsEachRowOnce)
{
    TTestDatabase t;
    t.SeedProducts({"000005", "000006", "000005"});
    t.Db().Close();
    QStringList args = {
        "run",  "--database", t.ConnectionString(), "--update-products", "--report", home.path() + "/correcao.csv",
        "--set"};

    const TCliRun run = Run(args << TypicalAssignments());

    ASSERT_EQ(run.Status, 0) << run.Err;
    QStringList codes;
    for (const QString& line : ReadLines(home.path() + "/correcao.csv").mid(1))
        codes << line.section(';', 0, 0);
    // The second row of 000005 was inserted last, yet its line stands beside the first one's: the
    // report is ordered by code, not by when a row was met. A line reported twice would make the
    // list longer.
    EXPECT_EQ(codes, (QStringList{"000005", "000005", "000006"}));
    // Two codes give two detail rows, but three product rows are updated. Counts kept from before
    // the walk started again would come out higher.
    EXPECT_EQ(Number(run.Out, "Linhas inseridas em PRODUTODETALHE"), 2);
    EXPECT_EQ(Number(run.Out, "Produtos atualizados"), 3);
}

// More rows than one question of the descriptions takes, a code on two rows far apart
// (the walk starts again once it has reported thousands), a dry run and the real one:
// every line carries its own row's description, the last batch too, and the report from
// the journal and the undo's are the same lines.
TEST_F(Cli, EveryReportLineHasItsOwnRowsDescriptionAcrossBatches)
{
    TTestDatabase t;
    // The loop runs inside the database, which spares 7000 separate statements. The code is padded
    // to six digits but the description is not, so row 42 has the code 000042 and the description
    // PRODUTO 42.
    t.Exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 7000) DO BEGIN "
           "INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODTRIBUT00) VALUES (LPAD(:I, 6, '0'), 'PRODUTO ' || :I, '000'); "
           "I = I + 1; END END");
    // Shares its code with row 6500 but not its description, so a lookup by code alone would give
    // one of the two rows the wrong text.
    t.Exec("INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODTRIBUT00) VALUES ('006500', 'OUTRA LINHA', '000')");
    t.Db().Close();
    const QString run = home.path() + "/correcao.csv";
    const QString dry = home.path() + "/simulacao.csv";
    QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--set"};
    args << TypicalAssignments();
    ASSERT_EQ(Run(args + QStringList{"--dry-run", "--report", dry}).Status, 0);
    ASSERT_EQ(Run(QStringList(args) << "--report" << run).Status, 0);

    const QStringList lines = ReadLines(run).mid(1);
    ASSERT_EQ(lines.size(), 7001);
    QStringList wrong;
    for (const QString& line : lines) {
        const QString code = line.section(';', 0, 0);
        const QString description = line.section(';', 1, 1);
        // toInt drops the leading zeros, which turns the code back into the number used in the
        // description. Mismatches are collected rather than asserted one by one, so a fault that
        // touches thousands of lines gives a single message.
        if (description != QStringLiteral("PRODUTO %1").arg(code.toInt())
            && !(code == "006500" && description == "OUTRA LINHA"))
            wrong << line.section(';', 0, 1);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " lines, the first: " << wrong.value(0).toStdString();
    // The loop above accepts either description for 006500 and so would not notice the same one on
    // both lines. Exactly one OUTRA LINHA, together with that check, proves that each row kept its
    // own.
    EXPECT_EQ(lines.filter(QRegularExpression("^006500;OUTRA LINHA;")).size(), 1);
    QStringList dryLines = ReadLines(dry).mid(1);
    for (QString& line : dryLines)
        line.chop(1);
    QStringList runLines = lines;
    for (QString& line : runLines)
        line.chop(1);
    EXPECT_EQ(dryLines, runLines);

    const QString fromJournal = home.path() + "/historico.csv";
    // The real run is number 2 because the simulation before it was given number 1 in the journal.
    // The report rebuilt from the journal must match the one written during the run line by line,
    // in the same order.
    ASSERT_EQ(Run({"history", "--report", "2", fromJournal}).Status, 0);
    EXPECT_EQ(ReadLines(fromJournal).mid(1), lines);
    const QString undo = home.path() + "/reversao.csv";
    ASSERT_EQ(Run({"undo", "2", "--report", undo}).Status, 0);
    QStringList undone;
    for (const QString& line : ReadLines(undo).mid(1))
        undone << line.section(';', 0, 1);
    QStringList written;
    for (const QString& line : lines)
        written << line.section(';', 0, 1);
    // Only code and description are compared, and both lists are sorted, so the test does not
    // depend on the order in which the undo goes through the rows.
    undone.sort();
    written.sort();
    EXPECT_EQ(undone, written);
}

INSTANTIATE_TEST_SUITE_P(Casos, Relatorio, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "WithProducts" : "DetailOnly";
});

// Text that a spreadsheet would take for a formula gets an apostrophe in front, while numeric
// columns are left alone even when negative. What decides is the column and not the look of the
// value: the text -1 is written as '-1, but the rate -1 as -1.
TEST_F(Cli, ReportTextsASpreadsheetWouldRunAreQuotedAndNegativeNumbersStayNumbers)
{
    TTestDatabase t;
    // Codes and text columns that start as formulas do; numbers below zero.
    const char* const produtos[] = {
        "'=1+1', '=1', '+', -6.5, -7, 8, 9, 10.25, '=HIPERLINK(\"x\")'",
        "'@A', '-1', '@', 1, 2, 3, 4, 5, '@SOMA; 500G'",
        "'+A;B', '+2', '-', 0, 0, 0, 0, -0.5, NULL",
        "ASCII_CHAR(9) || 'T', '060', 'S', 1, 1, 1, 1, 1, 'CAFÉ'",
        "ASCII_CHAR(13) || 'R', '060', 'N', 1, 1, 1, 1, 1, '-1'",
        "'-', '060', 'N', -1, 1, 1, 1, 1, '+55'",
    };
    // Each entry is a ready list of SQL values placed in the statement as it stands, which is what
    // allows NULL, bare numbers and ASCII_CHAR for the tab and the carriage return.
    for (const char* valores : produtos)
        t.Exec(QStringLiteral("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB, ALIQICMSREG00, "
                              "BASEICMSREG00, ALIQICMSPDV, ALIQISS, DESCRICAO) VALUES (%1)")
                   .arg(QString::fromUtf8(valores)));
    t.Db().Close();
    const QString report = home.path() + "/r.csv";

    // --update-products is left out, so the product rows do not change and every before value is
    // repeated as the after value in the expected lines.
    const TCliRun run = Run({"run", "--database", t.ConnectionString(), "--set", "CST=60", "--report", report});

    ASSERT_EQ(run.Status, 0) << run.Err;
    QStringList lines = ReadLines(report).mid(1);
    lines.sort();
    // The apostrophe goes in first, and the field is quoted afterwards if it needs it.
    // =HIPERLINK("x") becomes '=HIPERLINK("x") and then, as it holds quotes, is enclosed with its
    // inner quotes doubled. A semicolon or a carriage return also calls for quotes, a tab does
    // not. Decimals use a comma, and a NULL description is an empty field.
    QStringList expected = {
        "'=1+1;\"'=HIPERLINK(\"\"x\"\")\";S;'=1;'=1;'+;'+;-6,5;-6,5;-7;-7;8;8;9;9;10,25;10,25;N",
        "'@A;\"'@SOMA; 500G\";S;'-1;'-1;'@;'@;1;1;2;2;3;3;4;4;5;5;N",
        "\"'+A;B\";;S;'+2;'+2;'-;'-;0;0;0;0;0;0;0;0;-0,5;-0,5;N",
        "'\tT;CAFÉ;S;060;060;S;S;1;1;1;1;1;1;1;1;1;1;N",
        "\"'\rR\";'-1;S;060;060;N;N;1;1;1;1;1;1;1;1;1;1;N",
        "'-;'+55;S;060;060;N;N;-1;-1;1;1;1;1;1;1;1;1;N",
    };
    expected.sort();
    EXPECT_EQ(lines, expected);
}

struct TFailedRun {
    const char* Name;
    const char* Assignment;
    const char* Trigger;  // makes the database refuse a product, when given
};

class FalhaNaExecucao : public Cli, public ::testing::WithParamInterface<TFailedRun> {};

// The same failure is provoked through the window and through the program. The window supplies the
// expected message, and the snapshots show that the program's database was put back as it was.
TEST_P(FalhaNaExecucao, ExitsWithOneRollsBackWritesNoReportAndEndsWithTheWindowsMessage)
{
    const TFailedRun& c = GetParam();
    TTestDatabase window;
    TTestDatabase cli;
    for (TTestDatabase* t : {&window, &cli}) {
        t->SeedProducts({"000001", "000002", "000003"});
        if (c.Trigger) {
            // The exception has to exist before the trigger that raises it, because the trigger's
            // body refers to it by name.
            t->Exec("CREATE EXCEPTION RECUSADO 'produto 000002 recusado'");
            t->Exec(c.Trigger);
        }
    }
    TStringList params = TypicalList();
    const QStringList assignment = QString::fromUtf8(c.Assignment).split('=');
    params.SetValues(assignment[0], assignment[1]);
    // The result is not asserted because this run is meant to fail; what counts is the message box
    // it leaves in boxes. The window gets the whole typical list and the program only the one
    // assignment, which makes no difference as the trigger looks only at the product's code.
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
    // Goes further than the missing report: no file at all may remain in the folder, so a
    // temporary one left behind by the failed run would be caught too.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList());
}

// Only 000002 is refused, in the middle of three products, so work on another product can precede
// the failure and the rollback has something to take back.
INSTANTIATE_TEST_SUITE_P(Casos, FalhaNaExecucao,
                         ::testing::Values(TFailedRun{"DatabaseRefusesAProduct", "CST=60",
                                                      "CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
                                                      "IF (NEW.CODPROD = '000002') THEN EXCEPTION RECUSADO; END"}),
                         [](const ::testing::TestParamInfo<TFailedRun>& info) { return info.param.Name; });

// Whether a text holds a control character other than the line break.
bool HoldsControls(const QString& text)
{
    // The category covers ESC, BEL, tab and carriage return alike. The line break is let through
    // because the program's own messages are made of lines; one that came from a product code has
    // to be caught by looking for its spelled-out form instead.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != '\n')
            return true;
    return false;
}

// The codes reach the messages by two ways: inside the server's exception text when the trigger
// refuses a product, and from the program's own message when the undo finds changed rows. Both
// must spell the characters out.
TEST_F(Cli, ProductCodesWithControlCharactersReachTheTerminalSpelledOut)
{
    TTestDatabase t;
    // ESC [2J clears a terminal, BEL rings it; a line break could pass for a line of ours.
    t.Exec("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) "
           "VALUES ('A' || ASCII_CHAR(27) || '[2J' || ASCII_CHAR(7), '000')");
    t.Exec("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES ('B' || ASCII_CHAR(10) || 'OK', '000')");
    t.Exec("CREATE EXCEPTION RECUSADO 'recusado'");
    t.Exec("CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
           "IF (NEW.CODPROD STARTING WITH 'A') THEN EXCEPTION RECUSADO 'produto ' || NEW.CODPROD || ' recusado'; END");
    t.Db().Close();
    const QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--set", "CST=60"};
    // Only the control characters are replaced, each by \x and two hexadecimal digits: 27 becomes
    // \x1B and 7 becomes \x07, while the printable [2J between them stays.
    const QString shownA = QString::fromUtf8("A\\x1B[2J\\x07");

    const TCliRun refused = Run(args);

    EXPECT_EQ(refused.Status, 1) << refused.Err;
    EXPECT_TRUE(refused.Err.contains("produto " + shownA + " recusado")) << refused.Err;
    EXPECT_FALSE(HoldsControls(refused.Err)) << refused.Err;

    // With the trigger gone the same command succeeds, which gives the journal a run that can be
    // undone.
    t.Exec("DROP TRIGGER RECUSA");
    const TCliRun run = Run(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Puts a value in every product that the run did not write. The undo must then refuse, and its
    // message shows a stored value with a control character besides the codes.
    t.Exec("UPDATE PRODUTO SET CODTRIBUT00 = ASCII_CHAR(27) || '[m'");

    // The run's number is read from the program's output rather than assumed, since another run
    // was attempted before this one.
    const TCliRun undo = Run({"undo", QString::number(Number(run.Out, QString::fromUtf8("Execução no diário")))});

    EXPECT_EQ(undo.Status, 1) << undo.Err;
    // Both products must be named, so the undo may not stop at the first one that differs. The
    // line break in the second code appears as \x0A and cannot split the message.
    for (const QString& code : {shownA, QStringLiteral("B\\x0AOK")})
        EXPECT_TRUE(undo.Err.contains(
            QString::fromUtf8("Produto \"%1\" alterado depois da correção: PRODUTO.CODTRIBUT00 é \"\\x1B[m\"")
                .arg(code)))
            << undo.Err;
    EXPECT_FALSE(HoldsControls(undo.Err)) << undo.Err;
}

TEST_F(Cli, ARowAnotherProgramHoldsEndsTheRunAfterTheLockWaitWithNothingWritten)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    t.SeedProducts({"000001", "000002", "000003"});
    t.Db().Close();
    const QString before = Database(t);
    // A till with product 000002 in a transaction that stays open.
    const std::unique_ptr<TIBDatabase> till = t.Connect();
    TIBQuery sale(till.get());
    sale.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM VENDA' WHERE CODPROD = '000002'");
    // The update is never committed, so the server keeps the row locked for as long as this
    // transaction stays open.
    sale.ExecSQL();

    QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--lock-timeout", "1", "--set"};
    const TCliRun run = Run(args << TypicalAssignments(), ServerEnvironment());

    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("O produto \"000002\" está em uso por outro programa"))) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("não foi liberado em 1 segundo."))) << run.Err;
    EXPECT_TRUE(run.Err.contains("Nada foi gravado")) << run.Err;
    // The server's own words follow on a line of their own.
    const QStringList lines = run.Err.split('\n');
    // indexOf with a regular expression wants the whole element to match, hence the leading .*
    // before the end of the sentence. The position is needed to look at the line that follows it.
    const qsizetype told = lines.indexOf(QRegularExpression(".*tente de novo mais tarde\\.$"));
    ASSERT_GE(told, 0) << run.Err;
    // The line after the message is read below, so it must exist; otherwise the index would run
    // past the list.
    ASSERT_LT(told + 1, lines.size()) << run.Err;
    // The server may describe the same conflict in either wording, so both are accepted.
    EXPECT_TRUE(lines[told + 1].startsWith("deadlock") || lines[told + 1].startsWith("lock time-out")) << run.Err;
    // Rolled back and not committed, so that the till leaves no change of its own in the
    // comparison with the snapshot.
    till->DefaultTransaction().Rollback();
    EXPECT_EQ(Database(t), before);
}

// Status 3 stands for a database that could not be opened. It is distinct from 2, a command line
// refused beforehand, and from 1, a run that started and failed, so a script can tell them apart.
TEST_F(Cli, AMissingDatabaseFileExitsWithThree)
{
    const TCliRun missing = Run({"count", "--database", home.path() + "/NAOEXISTE.FB"});
    EXPECT_EQ(missing.Status, 3) << missing.Err;
    EXPECT_TRUE(missing.Err.contains("NAOEXISTE.FB")) << missing.Err;
}

TEST_F(Cli, AWrongPasswordExitsWithThreeWithoutShowingIt)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    QProcessEnvironment env = Environment();
    // ISC_PASSWORD is the variable from which the Firebird client takes the password. The value is
    // odd enough that finding it in the output could not be chance.
    env.insert("ISC_PASSWORD", "senha-errada-123");
    const TCliRun refused = Run({"run", "--database", t.ConnectionString(), "--user", "SYSDBA"}, env);
    EXPECT_EQ(refused.Status, 3) << refused.Err;
    EXPECT_FALSE(refused.Err.contains("senha-errada-123")) << refused.Err;
}

// On Linux other users can usually read a process's arguments but not its environment. The test
// stops the program in the middle of its work and reads both from /proc while it is still alive.
TEST_F(Cli, ThePasswordIsNeverOnTheProcessesCommandLine)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    t.SeedProducts({"000001", "000002"});
    const QString password = ServerPassword();
    // An empty password would be found in any text, and the searches below would then say nothing
    // about where it was shown.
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
    // waitForReadyRead watches only the current read channel, which is standard output by default.
    // The progress arrives on standard error, so without this the loop would wait for the wrong
    // stream.
    p.setReadChannel(QProcess::StandardError);
    QByteArray err;
    // The pieces are gathered because the text looked for may arrive split between two reads. The
    // loop also ends when 30 seconds pass without output or the process ends, and the assertion
    // after it tells these cases apart.
    while (!err.contains("Registro 1 de 2") && p.waitForReadyRead(30000))
        err += p.readAllStandardError();
    ASSERT_TRUE(err.contains("Registro 1 de 2")) << err.toStdString();

    const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
    QFile cmdline(proc + "cmdline");
    QFile environ(proc + "environ");
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    // Read while the run is still blocked, because the entries under /proc vanish with the
    // process. The database's name is looked for first, which proves that this is the program's
    // own command line.
    const QByteArray args = cmdline.readAll();
    EXPECT_TRUE(args.contains(t.ConnectionString().toUtf8())) << "not the program's command line";
    EXPECT_FALSE(args.contains(password.toUtf8()));
    // The counterpart of the check above: the password did reach the process, through its
    // environment, so its absence from the arguments is not because it was never given.
    EXPECT_TRUE(environ.readAll().contains("ISC_PASSWORD=" + password.toUtf8()));

    // Releases the product rows so the run can go on to its end. Only then is standard error
    // complete, and the last search for the password covers all of it.
    holder->DefaultTransaction().Rollback();
    ASSERT_TRUE(p.waitForFinished(60000));
    err += p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_FALSE(err.contains(password.toUtf8()));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "2");
}

// A signal with the words the program must use for it. Reason is placed in the middle of the
// expected message, so it has to match the program's text exactly.
struct TInterrupted {
    const char* Name;
    int Signal;
    const char* Reason;
};

class Interrompida : public Cli, public ::testing::WithParamInterface<TInterrupted> {};

// The run is caught while it waits for a locked row, the hardest moment to stop it, since no code
// of its own is running between two products. It must still end within 5 seconds, with nothing
// written.
TEST_P(Interrompida, DuringARunRollsItBackAndExitsWithOneSayingSo)
{
    const TInterrupted& c = GetParam();
    NEEDS_LOCAL_SERVER(Access::Server);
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

    TProgramProcess cli(
        QStringLiteral(CLI_EXECUTABLE),
        QStringList{"run", "--database", t.ConnectionString(), "--user", ServerUser(), "--update-products", "--set"}
            << TypicalAssignments(),
        ServerEnvironment());
    // The signal may be sent only once the program's statement is running in the database. Sent
    // earlier, it would interrupt the start-up and the blocked call would go untested.
    ASSERT_TRUE(WaitForRunningStatement(t, cli.Pid(), 30000)) << cli.Err();
    const double seconds = cli.Signal(c.Signal, 5000);

    // Signal gives a negative number when the process has not ended within the time allowed,
    // otherwise the seconds it took.
    EXPECT_GE(seconds, 0) << "still running 5 s later";
    EXPECT_TRUE(cli.ExitedWith(1)) << cli.Err();
    const QString message = QString::fromUtf8("Ocorreu um erro durante a correção dos dados! Motivo: O programa foi "
                                              "interrompido por %1; nada foi gravado.")
                                .arg(QString::fromUtf8(c.Reason));
    // A line break is put in front of both texts so that the message must fill the last line from
    // its start, even when it is the only line of the output.
    EXPECT_TRUE(('\n' + cli.Err()).endsWith('\n' + message + '\n')) << cli.Err();
    EXPECT_EQ(cli.Out(), "");
    holder->DefaultTransaction().Rollback();
    EXPECT_EQ(Database(t), before);
}

// Left to their default action, these signals would end the process at once and without a message.
// The exit status of 1 and the closing sentence therefore show that the program handled them
// itself.
INSTANTIATE_TEST_SUITE_P(Casos, Interrompida,
                         ::testing::Values(TInterrupted{"CtrlC", SIGINT, "Ctrl+C (SIGINT)"},
                                           TInterrupted{"Term", SIGTERM, "pedido de término (SIGTERM)"},
                                           TInterrupted{"TerminalClosed", SIGHUP, "fechamento do terminal (SIGHUP)"}),
                         [](const ::testing::TestParamInfo<TInterrupted>& info) {
                             return std::string(info.param.Name);
                         });

// The process's file creation mask for one test; its children inherit it.
class TUmask {
public:
    // umask sets the new mask and returns the old one in a single call, so the initialiser both
    // applies the mask and saves what the destructor needs.
    explicit TUmask(mode_t mask) : FBefore(::umask(mask)) {}
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test early.
    // The mask belongs to the whole process and would otherwise carry over to later tests.
    ~TUmask() { ::umask(FBefore); }

private:
    mode_t FBefore;
};

int Mode(const QString& path)
{
    struct stat st = {};
    // lstat describes a link itself and not its target. The mask drops the file type and keeps the
    // permission bits, so 0100600 gives 0600. A path that cannot be examined gives -1, which
    // equals no mode.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TEST_F(Cli, FilesThatHoldTheStoresDataAreReadableByTheirOwnerOnlyWhateverTheUmask)
{
    // Under this mask a file created with the usual 0666 comes out as 0644 and a folder as 0755,
    // readable by everyone. The 0600 expected at the end must therefore come from the program.
    const TUmask usual(022);
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    t.Db().Close();
    // A journal folder the program did not make, open to all as the umask leaves it.
    const QString journal = home.path() + "/diarios";
    ASSERT_TRUE(QDir().mkpath(journal));
    ASSERT_EQ(Mode(journal), 0755);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
    QFile settings(SettingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Written before the first run, so that the journal goes to the folder made above. Closing the
    // file afterwards flushes it, and the program then finds the line complete.
    settings.write(("[Diario]\nJournalDir=" + journal + "\n").toUtf8());
    settings.close();
    // An older report open to all, which the undo's report replaces.
    const QString undoReport = File("reversao.csv", "antigo");
    ASSERT_EQ(Mode(undoReport), 0644);
    const QString backup = home.path() + "/copia.fbk";
    const QString report = home.path() + "/correcao.csv";

    QStringList args = {"run",  "--database", t.ConnectionString(), "--update-products", "--backup", backup, "--report",
                        report, "--set"};
    const TCliRun run = Run(args << TypicalAssignments());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const TCliRun undo = Run({"undo", "1", "--report", undoReport});
    ASSERT_EQ(undo.Status, 0) << undo.Err;

    EXPECT_GT(QFileInfo(backup).size(), 0);
    // A header and the two products that were corrected, 000002 and 000003. It also shows that the
    // older contents were really replaced, and not merely given a new mode.
    EXPECT_EQ(ReadLines(undoReport).size(), 3);
    QStringList files = {backup, report, undoReport};
    // Takes whatever files the journal folder holds, so any that SQLite keeps beside the database
    // are checked as well. The expectation on diario.sqlite makes sure the journal itself is among
    // them.
    for (const QString& name : QDir(journal).entryList(QDir::Files))
        files << journal + '/' + name;
    EXPECT_TRUE(files.contains(journal + "/diario.sqlite")) << files.join(' ');
    for (const QString& file : files)
        EXPECT_EQ(Mode(file), 0600) << file;
}

// The shell sets SIGHUP to be ignored and then replaces itself with the program; an ignored signal
// stays ignored across exec. In the script, $0 is the program's path and $@ its arguments. The
// program must respect that setting and not install its own handler over it.
TEST_F(Cli, AHangUpIgnoredFromTheStartLeavesTheRunToFinish)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    t.SeedProducts({"000001", "000002", "000003"});
    t.Db().Close();
    auto holder = t.Connect();
    TIBQuery hold(holder.get());
    hold.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM USO' WHERE CODPROD = '000002'");
    hold.ExecSQL();

    // As nohup starts it.
    TProgramProcess cli(QStringLiteral("/bin/sh"),
                        QStringList{"-c", "trap '' HUP; exec \"$0\" \"$@\"", QStringLiteral(CLI_EXECUTABLE), "run",
                                    "--database", t.ConnectionString(), "--user", ServerUser(), "--update-products",
                                    "--set"}
                            << TypicalAssignments(),
                        ServerEnvironment());
    // exec keeps the process number, so Pid, taken when the shell was started, now names the
    // program, and the signal below reaches it directly.
    ASSERT_TRUE(WaitForRunningStatement(t, cli.Pid(), 30000)) << cli.Err();
    // Here the negative result is the one wanted: one second after the signal the program is still
    // running, blocked on the held row.
    EXPECT_LT(cli.Signal(SIGHUP, 1000), 0) << cli.Err();
    // Frees the row, after which the run must finish normally and write all three detail rows, as
    // if no signal had come.
    holder->DefaultTransaction().Rollback();

    EXPECT_GE(cli.WaitForEnd(30000), 0);
    EXPECT_TRUE(cli.ExitedWith(0)) << cli.Err();
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
}
