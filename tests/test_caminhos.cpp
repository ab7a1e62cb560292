// The paths a technician gives the command line: a report never replaces the database,
// the journal or anything but a file of its own, and a database path the system cannot
// resolve, or one that only Windows reads, is refused before the client library sees it.

#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include "db/IBDatabase.h"
#include "journal/Diario.h"
#include "journal/Sqlite.h"
#include "reports/ArquivoRelatorio.h"
#include "reports/ArquivosProtegidos.h"
#include "support/CliSupport.h"

namespace {

// A regular file's bytes; any other file only by its kind, never opened (a fifo would wait).
QByteArray Digest(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "missing";
    if (!S_ISREG(info.st_mode))
        return QByteArray::number(info.st_mode) + " " + QByteArray::number(qint64(info.st_rdev));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

struct TTarget {
    const char* Name;
    std::vector<const char*> Args;  // after a first run, journalled as run 1
    const char* Target;             // the report's path, which must stay as it was
    const char* Reason;
};

// %DB is the run's database, %LINKDB a symbolic link to it, %HARDDB a second name of its
// file, %COPY another Firebird database, %SQLITE an SQLite database, %JOURNAL the journal.
const TTarget kTargets[] = {
    {"RunOverItsDatabase",
     {"run", "--database", "%DB", "--set", "CST=60", "--report", "%DB"},
     "%DB",
     "é o banco de dados"},
    {"RunOverAnotherNameOfItsDatabase",
     {"run", "--database", "%DB", "--set", "CST=60", "--report", "%HARDDB"},
     "%HARDDB",
     "é o banco de dados"},
    {"RunThroughALinkOverItsDatabase",
     {"run", "--database", "%LINKDB", "--set", "CST=60", "--report", "%DB"},
     "%DB",
     "é o banco de dados"},
    {"RunOverTheJournal",
     {"run", "--database", "%DB", "--set", "CST=60", "--report", "%JOURNAL"},
     "%JOURNAL",
     "é o diário de correções"},
    {"RunOverTheJournalsWriteAheadFile",
     {"run", "--database", "%DB", "--set", "CST=60", "--report", "%JOURNAL-wal"},
     "%JOURNAL-wal",
     "é um arquivo do diário de correções"},
    {"RunOverTheJournalsRollbackFile",
     {"run", "--database", "%DB", "--set", "CST=60", "--report", "%JOURNAL-journal"},
     "%JOURNAL-journal",
     "é um arquivo do diário de correções"},
    {"RunOverADevice",
     {"run", "--database", "%DB", "--set", "CST=60", "--report", "/dev/null"},
     "/dev/null",
     "não é um arquivo comum"},
    {"RunOverAFifo",
     {"run", "--database", "%DB", "--set", "CST=60", "--report", "%FIFO"},
     "%FIFO",
     "não é um arquivo comum"},
    {"RunOverAnotherDatabase",
     {"run", "--database", "%DB", "--set", "CST=60", "--report", "%COPY"},
     "%COPY",
     "é um banco de dados Firebird"},
    {"RunOverAnSqliteDatabase",
     {"run", "--database", "%DB", "--set", "CST=60", "--report", "%SQLITE"},
     "%SQLITE",
     "é um banco de dados SQLite"},
    // Refused for its header before the journal names the run's database.
    {"HistoryOverTheRunsDatabase", {"history", "--report", "1", "%DB"}, "%DB", "é um banco de dados Firebird"},
    {"HistoryOverTheJournal", {"history", "--report", "1", "%JOURNAL"}, "%JOURNAL", "é o diário de correções"},
    {"HistoryOverTheJournalsSharedMemory",
     {"history", "--report", "1", "%JOURNAL-shm"},
     "%JOURNAL-shm",
     "é um arquivo do diário de correções"},
    {"UndoOverTheRunsDatabase", {"undo", "1", "--report", "%HARDDB"}, "%HARDDB", "é um banco de dados Firebird"},
    {"UndoOverTheJournal", {"undo", "1", "--report", "%JOURNAL"}, "%JOURNAL", "é o diário de correções"},
};

class DestinoDoRelatorio : public Cli, public ::testing::WithParamInterface<TTarget> {};

TEST_P(DestinoDoRelatorio, IsRefusedBeforeAnythingRunsAndStaysAsItWas)
{
    const TTarget& c = GetParam();
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    t.Db().Close();
    TTestDatabase other;
    other.Db().Close();
    // Run 1 corrects two products; a third arrives after it, for the refused run to correct.
    ASSERT_EQ(Run(QStringList{"run", "--database", t.ConnectionString(), "--set"} + TypicalAssignments()).Status, 0);
    t.SeedProducts({"000004"});
    const QString dir = home.path();
    ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0600), 0);
    TBancoSqlite(dir + "/outro.sqlite").Executa("CREATE TABLE T (A INTEGER)");
    ASSERT_TRUE(QFile::link(t.FilePath(), dir + "/ligado.fdb"));
    ASSERT_EQ(::link(QFile::encodeName(t.FilePath()).constData(),
                     QFile::encodeName(dir + "/outro-nome.fdb").constData()),
              0);
    const QString journal = TDiario::ArquivoDoDiario(JournalDir());
    const auto expand = [&](const char* text) {
        return QString::fromUtf8(text)
            .replace("%DB", t.FilePath())
            .replace("%LINKDB", dir + "/ligado.fdb")
            .replace("%HARDDB", dir + "/outro-nome.fdb")
            .replace("%COPY", other.FilePath())
            .replace("%FIFO", dir + "/fifo")
            .replace("%SQLITE", dir + "/outro.sqlite")
            .replace("%JOURNAL", journal);
    };
    QStringList args;
    for (const char* arg : c.Args)
        args << expand(arg);
    const QString target = expand(c.Target);
    const QString database = Database(t);
    const TCliRun historyBefore = Run({"history"});
    const QByteArray before = Digest(target);

    const TCliRun run = Run(args);

    EXPECT_EQ(run.Status, 2) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("O relatório %1 não pode ser criado: ").arg(target))) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Reason))) << run.Err;
    EXPECT_EQ(Digest(target), before);
    EXPECT_EQ(Database(t), database) << "nothing written";
    const TCliRun historyAfter = Run({"history"});
    EXPECT_EQ(historyAfter.Status, 0) << historyAfter.Err;
    EXPECT_EQ(historyAfter.Out, historyBefore.Out) << "the journal lists what it listed";
}

INSTANTIATE_TEST_SUITE_P(Casos, DestinoDoRelatorio, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<TTarget>& info) { return info.param.Name; });

// A database known only once the journal is read (the run's, for history and undo) is
// compared by device and inode too: a file whose header does not say what it is (one this
// user cannot read, say) is still never replaced by another of its names.
TEST_F(Cli, AProtectedFileAddedLaterIsComparedByItsInode)
{
    const QString banco = File("LOJA.FB", "não se lê como banco");
    const QString outroNome = home.path() + "/relatorio.csv";
    ASSERT_EQ(::link(QFile::encodeName(banco).constData(), QFile::encodeName(outroNome).constData()), 0);
    TArquivoRelatorio relatorio(outroNome);
    ASSERT_TRUE(relatorio.Abre({})) << relatorio.Erro();

    EXPECT_FALSE(relatorio.Protege({BancoProtegido(banco)}));

    EXPECT_EQ(relatorio.Erro(), QString::fromUtf8("é o banco de dados %1, que o relatório substituiria").arg(banco));
    EXPECT_FALSE(relatorio.Confirma());
    EXPECT_EQ(ReadLines(banco), QStringList{QString::fromUtf8("não se lê como banco")});
}

// "-" is standard output, which has the report to itself; the file an earlier report left
// under a name is replaced as before.
TEST_F(Cli, ADashSendsTheReportToStandardOutputAndAnOldReportIsStillReplaced)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000001"});
    t.Db().Close();
    const QString old = File("antigo.csv", "relatorio antigo\n");

    const TCliRun run =
        Run(QStringList{"run", "--database", t.ConnectionString(), "--report", "-", "--set"} + TypicalAssignments());
    const TCliRun history = Run({"history", "--report", "1", old});

    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Out.startsWith("CODPROD;")) << run.Out;
    EXPECT_EQ(run.Out.split('\n', Qt::SkipEmptyParts).size(), 3) << run.Out;
    EXPECT_EQ(Number(run.Err, "Linhas inseridas em PRODUTODETALHE"), 2);
    EXPECT_FALSE(QFile::exists(home.path() + "/-"));
    ASSERT_EQ(history.Status, 0) << history.Err;
    EXPECT_EQ(ReadLines(old), run.Out.split('\n', Qt::SkipEmptyParts));
    const TCliRun toOutput = Run({"history", "--report", "1", "-"});
    ASSERT_EQ(toOutput.Status, 0) << toOutput.Err;
    EXPECT_EQ(toOutput.Out, run.Out);
}

struct TUnresolvable {
    const char* Name;
    const char* Database;  // %DIR is a folder of the test's own
    const char* Reason;
};

const TUnresolvable kUnresolvable[] = {
    {"LinkToItself", "%DIR/loja.fdb", "links simbólicos que levam um ao outro"},
    {"TwoLinksToEachOther", "%DIR/a.fdb", "links simbólicos que levam um ao outro"},
    {"FolderThatIsALoop", "%DIR/ciclo/loja.fdb", "links simbólicos que levam um ao outro"},
    {"NameLongerThanTheSystemTakes", "%DIR/%LONGNAME.fdb", "mais longo do que o sistema aceita"},
    {"PathLongerThanTheSystemTakes", "%DIR/%LONGPATH/loja.fdb", "mais longo do que o sistema aceita"},
    {"WindowsDrive", "C:\\LOJA\\DADOS.FB", "caminho do Windows (a unidade C:)"},
    {"WindowsDriveWithSlashes", "d:/loja/dados.fb", "caminho do Windows (a unidade d:)"},
};

class Irresoluvel : public Cli, public ::testing::WithParamInterface<TUnresolvable> {
protected:
    QString Path() const { return Path(GetParam()); }
    QString Path(const TUnresolvable& c) const
    {
        const QString dir = home.path();
        QStringList parts;
        for (int i = 0; i < 50; ++i)
            parts << QString(100, QLatin1Char('p'));
        return QString::fromUtf8(c.Database)
            .replace("%DIR", dir)
            .replace("%LONGNAME", QString(300, QLatin1Char('n')))
            .replace("%LONGPATH", parts.join('/'));
    }
    void SetUp() override
    {
        const QString dir = home.path();
        QFile::link(dir + "/loja.fdb", dir + "/loja.fdb");
        QFile::link(dir + "/b.fdb", dir + "/a.fdb");
        QFile::link(dir + "/a.fdb", dir + "/b.fdb");
        QFile::link(dir + "/ciclo", dir + "/ciclo");
    }
};

TEST_P(Irresoluvel, DatabaseIsRefusedInPortugueseWithStatus3)
{
    const QString path = Path();
    for (const QStringList& args :
         {QStringList{"count", "--database", path},
          QStringList{"run", "--database", path, "--update-products", "--set"} + TypicalAssignments()}) {
        SCOPED_TRACE(args.first().toStdString());
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Status, 3) << run.Err;
        // A failure the table of explained failures does not know: the lead line, then its text.
        EXPECT_TRUE(run.Err.startsWith(QString::fromUtf8("Não foi possível abrir o banco %1.\n").arg(path))) << run.Err;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(GetParam().Reason))) << run.Err;
    }
}

TEST_P(Irresoluvel, DatabaseIsRefusedByTheLayerForTheWindowToo)
{
    TIBDatabase db;
    db.SetDatabaseName(Path());
    try {
        db.Open();
        FAIL() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().Reason))) << e.Message();
        EXPECT_TRUE(e.Codes().empty()) << "the library never saw it";
    }
    EXPECT_FALSE(db.Connected());
}

INSTANTIATE_TEST_SUITE_P(Casos, Irresoluvel, ::testing::ValuesIn(kUnresolvable),
                         [](const ::testing::TestParamInfo<TUnresolvable>& info) { return info.param.Name; });

// A journal the system cannot reach is not an empty one: history, its report and undo say
// why, with a failure's status.
TEST_F(Cli, AJournalBehindANameThatIsNoFolderIsSaidUnreachableNotEmpty)
{
    const QString arquivo = File("arquivo-comum", "não é pasta");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
    QFile settings(SettingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(("[Diario]\nJournalDir=" + arquivo + "/diario\n").toUtf8());
    settings.close();
    const QString diario = arquivo + "/diario/diario.sqlite";
    const QString esperado =
        QString::fromUtf8("O diário de correções %1 não pode ser lido: um dos nomes no caminho não é uma pasta.\n")
            .arg(diario);

    for (const QStringList& args :
         {QStringList{"history"}, QStringList{"history", "--report", "1", home.path() + "/r.csv"},
          QStringList{"undo", "1"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_TRUE(run.Err.endsWith(esperado)) << run.Err;
    }
    EXPECT_FALSE(QFile::exists(home.path() + "/r.csv"));
}

// A report's path the system cannot resolve is refused like any other it must not take.
TEST_F(Cli, AReportThereTheSystemCannotResolveIsRefusedWithStatus2)
{
    TTestDatabase t;
    t.SeedProducts({"000001"});
    t.Db().Close();
    const QString before = Database(t);
    const QString dir = home.path();
    QFile::link(dir + "/r.csv", dir + "/r.csv");
    QFile::link(dir + "/ciclo", dir + "/ciclo");
    const struct {
        QString Path;
        const char* Reason;
    } cases[] = {
        {dir + "/r.csv", "links simbólicos que levam um ao outro"},
        {dir + "/ciclo/r.csv", "links simbólicos que levam um ao outro"},
        {dir + "/" + QString(300, QLatin1Char('n')) + ".csv", "mais longo do que o sistema aceita"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const TCliRun run = Run({"run", "--database", t.ConnectionString(), "--set", "CST=60", "--report", c.Path});
        EXPECT_EQ(run.Status, 2) << run.Err;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Reason))) << run.Err;
    }
    EXPECT_EQ(Database(t), before);
}

}  // namespace

namespace {

// A file named in Latin-1 by another system: Qt would read its name as one that does not
// exist, and the client library opens only names in UTF-8; the command line says so, with
// the name as Latin-1 reads it, before opening anything.
TEST_F(Cli, AnArgumentThatIsNotUtf8IsRefusedNamingItInLatin1)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    // QProcess passes its arguments as UTF-8: the raw bytes go through the shell.
    p.start("/bin/sh",
            {"-c", QStringLiteral("exec \"$0\" count --database \"$(printf '%1/LOJA\\307.FB')\"").arg(home.path()),
             QStringLiteral(CLI_EXECUTABLE)});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());

    EXPECT_EQ(p.exitCode(), 2) << err;
    EXPECT_TRUE(
        err.startsWith(QString::fromUtf8("O argumento \"%1/LOJA\u00C7.FB\" não está em UTF-8").arg(home.path())))
        << err;
    EXPECT_TRUE(err.contains("convmv")) << err;
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "");
}

}  // namespace
