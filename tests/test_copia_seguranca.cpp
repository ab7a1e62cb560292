// run --backup: the database's backup through the services manager before the run writes.

#include "controllers/CopiaSeguranca.h"
#include "db/ServiceLine.h"
#include "journal/Diario.h"
#include "support/CliSupport.h"
#include "support/ProcessSupport.h"

namespace {

using Access = TTestDatabase::Access;

// The services manager's answers to a request for a line, byte for byte (item numbers as
// Firebird's ibase.h gives them: a line 62, the wait ran out 64, nothing ready yet 4,
// the end 1), and what the backup must make of each.
struct TRespostaServico {
    const char* Name;
    std::vector<unsigned char> Answer;
    bool Over;
    const char* Text;
};

const TRespostaServico kRespostas[] = {
    {"ALine", {62, 5, 0, 'g', 'b', 'a', 'k', ':', 1}, false, "gbak:"},
    {"TheEnd", {62, 0, 0, 1}, true, ""},
    // An empty line the manager marks as a wait that ran out, or as nothing ready yet, is
    // not the end: the service is still at work (under load, before its first line).
    {"AWaitThatRanOut", {62, 0, 0, 64, 1}, false, ""},
    {"NothingReadyYet", {62, 0, 0, 4, 1}, false, ""},
    {"PartOfALineAndTheWaitsEnd", {62, 2, 0, 'o', 'k', 64, 1}, false, "ok"},
    {"TheWaitsEndAlone", {64, 1}, false, ""},
    {"ALineInUtf8", {62, 2, 0, 0xC3, 0xA7, 1}, false, "\xC3\xA7"},
};

class RespostaServico : public ::testing::TestWithParam<TRespostaServico> {};

TEST_P(RespostaServico, OnlyAnEmptyLineWithoutAMarkEndsTheOutput)
{
    const TRespostaServico& c = GetParam();
    const TServiceLine line = ParseServiceLine(c.Answer.data(), c.Answer.size());
    EXPECT_EQ(line.Over, c.Over);
    EXPECT_EQ(line.Text, QString::fromUtf8(c.Text));
}

INSTANTIATE_TEST_SUITE_P(Cases, RespostaServico, ::testing::ValuesIn(kRespostas),
                         [](const ::testing::TestParamInfo<TRespostaServico>& info) { return info.param.Name; });

TEST(RespostaServicoEstranha, IsRefusedRatherThanReadPastItsEnd)
{
    for (const std::vector<unsigned char>& answer :
         {std::vector<unsigned char>{}, {3, 0, 0}, {62, 9, 0, 'a', 1}, {62, 0}}) {
        EXPECT_THROW(ParseServiceLine(answer.data(), answer.size()), EDatabaseError) << answer.size();
    }
}

int Count(const TTestDatabase& t, const char* table)
{
    return t.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

class Backup : public Cli, public ::testing::WithParamInterface<Access> {};

TEST_P(Backup, RestoredByGbakItHoldsTheRowsOfBeforeTheRunAndTheJournalNamesIt)
{
    const Access via = GetParam();
    NEEDS_LOCAL_SERVER(via);
    TTestDatabase t(via);
    t.SeedProducts({"000001", "000002", "000003", "000004", "000005"}, {"000001", "000004"});
    t.Db().Close();
    const int produtos = Count(t, "PRODUTO");
    const int detalhes = Count(t, "PRODUTODETALHE");
    // Through a server the server writes the file: into the database's folder, which it may.
    const QString backup = QFileInfo(t.FilePath()).absolutePath() + "/antes da correção.fbk";
    QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--backup", backup, "--set"};
    args << TypicalAssignments();

    const TCliRun run = Run(args, via == Access::Server ? ServerEnvironment() : Environment());

    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Count(t, "PRODUTODETALHE"), detalhes + 3);
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("Cópia de segurança concluída: ") + backup)) << run.Err;
    EXPECT_LT(run.Err.indexOf(QString::fromUtf8("Cópia de segurança concluída")),
              run.Err.indexOf("Corrigindo Produtos - Registro 1 de 5"))
        << run.Err;
    QString output;
    const QString restored = home.path() + "/restaurado.fdb";
    ASSERT_TRUE(RestoreBackup(backup, restored, output)) << output;
    TIBDatabase db;
    db.SetDatabaseName(restored);
    db.SetParam("user_name", "SYSDBA");
    db.Open();
    for (const auto& [table, expected] : {std::pair{"PRODUTO", produtos}, std::pair{"PRODUTODETALHE", detalhes}}) {
        TIBQuery q(&db);
        q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        q.Open();
        EXPECT_EQ(q.Fields(0).AsInteger(), expected) << table;
    }
    TDiario diario(JournalDir());
    const std::vector<TExecucao> execucoes = diario.FExecucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    EXPECT_EQ(execucoes[0].Copia, backup);
}

INSTANTIATE_TEST_SUITE_P(Cases, Backup, ::testing::Values(Access::Embedded, Access::Server),
                         [](const ::testing::TestParamInfo<Access>& info) {
                             return info.param == Access::Server ? "ThroughTheServer" : "Embedded";
                         });

TEST_F(Cli, AnExistingFileIsNotOverwrittenAndNothingIsOpened)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const QString before = Database(t);
    const QString backup = File("ontem.fbk", "a cópia de ontem");
    QStringList args = {"run", "--database", t.ConnectionString(), "--backup", backup, "--set"};
    args << TypicalAssignments();

    const TCliRun run = Run(args);

    EXPECT_EQ(run.Status, 2) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("A cópia de segurança %1 já existe e não será substituída").arg(backup)))
        << run.Err;
    EXPECT_EQ(ReadLines(backup), QStringList{QString::fromUtf8("a cópia de ontem")});
    EXPECT_EQ(Database(t), before);
    EXPECT_FALSE(QFile::exists(SettingsFile()));
}

TEST_F(Cli, ABackupThatFailsExitsWithFiveAndWritesNothing)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const QString before = Database(t);
    const QString backup = home.path() + "/sem-pasta/copia.fbk";
    QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--backup", backup, "--set"};
    args << TypicalAssignments();

    const TCliRun run = Run(args);

    EXPECT_EQ(run.Status, 5) << run.Err;
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("A cópia de segurança %1 falhou; nada foi gravado no banco").arg(backup)))
        << run.Err;
    EXPECT_FALSE(run.Err.contains("Corrigindo Produtos")) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(Database(t), before);
    EXPECT_FALSE(QFile::exists(TDiario::FArquivoDoDiario(JournalDir())));
}

// Through a server, a backup the manager refuses, at its start (a name no file system
// takes) or later (a missing folder), ends the same way: nothing of the run is written.
struct TCopiaRecusada {
    const char* Name;
    QString (*Arquivo)(const QString& pastaDoBanco);
};

class BackupRefused : public Cli, public ::testing::WithParamInterface<TCopiaRecusada> {};

TEST_P(BackupRefused, ThroughTheServerExitsWithFiveAndWritesNothing)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    t.SeedProducts({"000001", "000002"});
    t.Db().Close();
    const QString before = Database(t);
    const QString backup = GetParam().Arquivo(QFileInfo(t.FilePath()).absolutePath());
    QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--backup", backup, "--set"};
    args << TypicalAssignments();

    const TCliRun run = Run(args, ServerEnvironment());

    EXPECT_EQ(run.Status, 5) << run.Err.left(2000);
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("A cópia de segurança %1 falhou; nada foi gravado no banco").arg(backup)))
        << run.Err.left(2000);
    EXPECT_FALSE(run.Err.contains("Corrigindo Produtos")) << run.Err.left(2000);
    EXPECT_EQ(Database(t), before);
    EXPECT_FALSE(QFile::exists(backup));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackupRefused,
    ::testing::Values(
        TCopiaRecusada{"AtItsStart", [](const QString& pasta) { return pasta + '/' + QString(5000, 'a') + ".fbk"; }},
        TCopiaRecusada{"Later", [](const QString& pasta) { return pasta + "/sem-pasta/copia.fbk"; }}),
    [](const ::testing::TestParamInfo<TCopiaRecusada>& info) { return info.param.Name; });

// The window's backup name: next to the database, as the engine that writes it sees it.
TEST_F(Cli, TheWindowsBackupIsNamedNextToTheDatabaseAndNeverOverAFile)
{
    const QDateTime momento(QDate(2026, 12, 17), QTime(10, 30, 15));
    const QString local = home.path() + "/LOJA01.FB";
    const struct {
        QString Banco;
        QString Copia;
    } casos[] = {
        {local, home.path() + "/LOJA01-antes-20261217-103015.fbk"},
        {"loja01:/dados/ORVANTA.FB", "/dados/ORVANTA-antes-20261217-103015.fbk"},
        {"192.168.0.10:C:\\Orvanta\\ORVANTA.FB", "C:\\Orvanta\\ORVANTA-antes-20261217-103015.fbk"},
        {"loja01/3051:/dados/sem-extensao", "/dados/sem-extensao-antes-20261217-103015.fbk"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FCopiaAoLado(c.Banco, momento), c.Copia) << c.Banco;

    // A file of this machine already there is never the backup's.
    File("LOJA01-antes-20261217-103015.fbk", "ontem");
    File("LOJA01-antes-20261217-103015-2.fbk", "anteontem");
    EXPECT_EQ(FCopiaAoLado(local, momento), home.path() + "/LOJA01-antes-20261217-103015-3.fbk");
}

}  // namespace
