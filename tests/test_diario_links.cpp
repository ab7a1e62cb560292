// The journal holds every corrected product's values: it is never opened or created
// through a symbolic link (at its own name or at the names SQLite keeps beside it), and
// it and its companions are readable by their owner only, whatever the umask.

#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "journal/Diario.h"
#include "journal/Sqlite.h"
#include "support/CliSupport.h"

namespace {

struct TLink {
    const char* Name;
    const char* At;      // appended to the journal's path
    const char* Target;  // in the test's home; "%FIFO" is a fifo there
};

const TLink kLinks[] = {
    {"DanglingLinkAtTheJournal", "", "alvo.sqlite"},
    {"LinkToAFifoAtTheJournal", "", "%FIFO"},
    {"DanglingLinkAtTheWriteAheadFile", "-wal", "alvo-wal"},
    {"DanglingLinkAtTheSharedMemory", "-shm", "alvo-shm"},
    {"DanglingLinkAtTheRollbackFile", "-journal", "alvo-journal"},
};

class LinkDoDiario : public Cli, public ::testing::WithParamInterface<TLink> {};

TEST_P(LinkDoDiario, StopsTheRunBeforeItWritesAndCreatesNothingWhereItPoints)
{
    const TLink& c = GetParam();
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const QString before = Database(t);
    // Makes the settings file, which is not the journal's business.
    ASSERT_EQ(Run({"count", "--database", t.ConnectionString()}).Status, 0);
    ASSERT_TRUE(QDir().mkpath(JournalDir()));
    ASSERT_EQ(mkfifo(QFile::encodeName(home.path() + "/fifo").constData(), 0600), 0);
    const QString target = QString::fromUtf8(c.Target) == "%FIFO" ? home.path() + "/fifo"
                                                                  : home.path() + '/' + QString::fromUtf8(c.Target);
    const QString link = TDiario::ArquivoDoDiario(JournalDir()) + QString::fromUtf8(c.At);
    ASSERT_TRUE(QFile::link(target, link));
    const QStringList homeBefore = QDir(home.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    const TCliRun run = Run(QStringList{"run", "--database", t.ConnectionString(), "--set"} + TypicalAssignments());

    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("%1 é um link simbólico, que a ferramenta não segue").arg(link)))
        << run.Err;
    EXPECT_EQ(Database(t), before);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), homeBefore)
        << "nothing made where the link points, nor beside it";
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(Casos, LinkDoDiario, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<TLink>& info) { return info.param.Name; });

// Under the usual umask SQLite would give the journal and its companions 644.
TEST_F(Cli, TheJournalAndItsCompanionsAreTheOwnersAlone)
{
    const mode_t before = umask(022);
    {
        TDiario diario(home.path() + "/diario");
        const QString arquivo = TDiario::ArquivoDoDiario(home.path() + "/diario");
        for (const QString& nome : {arquivo, arquivo + "-wal", arquivo + "-shm"}) {
            SCOPED_TRACE(nome.toStdString());
            struct stat info = {};
            ASSERT_EQ(::stat(QFile::encodeName(nome).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
    }
    umask(before);
}

}  // namespace

namespace {

// Whoever opens the journal (not only a run, which stops before), a link at its name is
// refused, and nothing is opened or made where it points.
struct TLigacaoSqlite {
    const char* Name;
    bool TargetExists;
};

const TLigacaoSqlite kLigacoesSqlite[] = {
    {"ToAJournalThatExists", true},
    {"Dangling", false},
};

class LigacaoSqlite : public ::testing::TestWithParam<TLigacaoSqlite> {};

QByteArray LeBytes(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("unreadable");
}

TEST_P(LigacaoSqlite, IsNotOpenedAndWhereItPointsIsLeftAsItWas)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = pasta.filePath("alvo.sqlite");
    if (GetParam().TargetExists)
        TBancoSqlite(alvo).Executa("CREATE TABLE T (A INTEGER)");
    const QByteArray antes = GetParam().TargetExists ? LeBytes(alvo) : QByteArray();
    const QString ligacao = pasta.filePath("diario.sqlite");
    ASSERT_TRUE(QFile::link(alvo, ligacao));

    EXPECT_THROW(TBancoSqlite{ligacao}, EDiario);

    EXPECT_EQ(QFileInfo::exists(alvo), GetParam().TargetExists);
    if (GetParam().TargetExists)
        EXPECT_EQ(LeBytes(alvo), antes);
    EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(Casos, LigacaoSqlite, ::testing::ValuesIn(kLigacoesSqlite),
                         [](const ::testing::TestParamInfo<TLigacaoSqlite>& info) { return info.param.Name; });

}  // namespace
