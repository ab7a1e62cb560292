// run --backup: the database's backup through the services manager before the run writes.

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "controllers/CopiaParcial.h"
#include "controllers/CopiaSeguranca.h"
#include "db/ServiceLine.h"
#include "journal/Diario.h"
#include "runtime/Cancelamento.h"
#include "runtime/ConnectionSettings.h"
#include "support/CliSupport.h"
#include "support/CopiaRestaurada.h"
#include "support/ProcessSupport.h"

namespace {

using Access = TTestDatabase::Access;

// The services manager's answers to a request for a line, byte for byte (item numbers as
// Firebird's ibase.h gives them: a line 62, the wait ran out 64, nothing ready yet 4,
// the end 1), and what the backup must make of each.
struct TRespostaServico {
    // Becomes the test's name, so it may hold only letters and digits.
    const char* Name;
    std::vector<unsigned char> Answer;
    // True once the service has no more output to give; the backup must then stop asking for
    // lines.
    bool Over;
    const char* Text;
};

// In the first case 62 announces a line, 5 and 0 are its length with the low byte first, five
// bytes of text follow, and 1 closes the answer. TheEnd and AWaitThatRanOut differ by the single
// byte 64, and that byte alone turns Over from true to false.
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

INSTANTIATE_TEST_SUITE_P(Casos, RespostaServico, ::testing::ValuesIn(kRespostas),
                         [](const ::testing::TestParamInfo<TRespostaServico>& info) { return info.param.Name; });

TEST(RespostaServicoEstranha, IsRefusedRatherThanReadPastItsEnd)
{
    // The four answers are an empty one, one that opens with an item other than a line or a wait
    // mark, a line that claims 9 bytes with only two left, and a length cut off after its first
    // byte. Trusting the claimed length would read beyond the buffer.
    for (const std::vector<unsigned char>& answer :
         {std::vector<unsigned char>{}, {3, 0, 0}, {62, 9, 0, 'a', 1}, {62, 0}}) {
        EXPECT_THROW(ParseServiceLine(answer.data(), answer.size()), EDatabaseError) << answer.size();
    }
}

// Each kind of copy, by the name's extension, through each engine.
struct TCopiaPedida {
    Access Via;
    const char* Extensao;
};

class CopiaSeguranca : public Cli, public ::testing::WithParamInterface<TCopiaPedida> {};

TEST_P(CopiaSeguranca, RestoredItHoldsEveryTableAsBeforeTheRunAndTheJournalNamesIt)
{
    const Access via = GetParam().Via;
    NEEDS_LOCAL_SERVER(via);
    TTestDatabase t(via);
    t.SeedProducts({"000001", "000002", "000003", "000004", "000005"}, {"000001", "000004"});
    t.Db().Close();
    const QString antes = EveryTable(t.ConnectionString());
    // Through a server the server writes the file: into the database's folder, which it may.
    const QString pasta = QFileInfo(t.FilePath()).absolutePath();
    const QString backup = pasta + "/antes da correção" + GetParam().Extensao;
    QStringList args = {"run", "--database", t.ConnectionString(), "--update-products", "--backup", backup, "--set"};
    args << TypicalAssignments();

    const TCliRun run = Run(args, via == Access::Server ? ServerEnvironment() : Environment());

    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "5");
    EXPECT_NE(EveryTable(t.ConnectionString()), antes);
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8("Cópia de segurança concluída: ") + backup)) << run.Err;
    EXPECT_LT(run.Err.indexOf(QString::fromUtf8("Cópia de segurança concluída")),
              run.Err.indexOf("Corrigindo Produtos - Registro 1 de 5"))
        << run.Err;
    EXPECT_FALSE(QFileInfo::exists(backup + ".parcial"));
    if (via == Access::Embedded) {
        EXPECT_EQ(QFileInfo(backup).permissions()
                      & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                          | QFileDevice::WriteUser),
                  QFileDevice::Permissions());
    }
    QString output;
    // Through a server, restored by it into the database's folder and read through it: a
    // server of another series writes copies only it reads.
    const QString restored = pasta + "/restaurado.fdb";
    const QString servidor = via == Access::Server ? ServerHost() : QString();
    // A 2.5 server's services manager refuses a non-ASCII name of a copy to put back ("Bad
    // international character in tag isc_spb_nbk_file") though it wrote the copy under it:
    // the copy is put back under a plain name.
    QString copia = backup;
    if (via == Access::Server && OtherServer() && ServerSeries().section(QLatin1Char('.'), 0, 0).toInt() < 3) {
        copia = pasta + "/antes-da-correcao" + GetParam().Extensao;
        ASSERT_TRUE(QFile::rename(backup, copia));
    }
    ASSERT_TRUE(RestoreCopy(servidor, copia, restored, output)) << output;
    EXPECT_EQ(EveryTable(servidor.isEmpty() ? restored : servidor + ':' + restored), antes);
    TDiario diario(JournalDir());
    const std::vector<TExecucao> execucoes = diario.Execucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    EXPECT_EQ(execucoes[0].Copia, backup);
}

INSTANTIATE_TEST_SUITE_P(Casos, CopiaSeguranca,
                         ::testing::Values(TCopiaPedida{Access::Embedded, ".nbk"}, TCopiaPedida{Access::Server, ".nbk"},
                                           TCopiaPedida{Access::Embedded, ".fbk"},
                                           TCopiaPedida{Access::Server, ".fbk"}),
                         [](const ::testing::TestParamInfo<TCopiaPedida>& info) {
                             return std::string(info.param.Via == Access::Server ? "ThroughTheServer" : "Embedded")
                                    + (QByteArray(info.param.Extensao) == ".nbk" ? "Nbackup" : "Gbak");
                         });

// A database of some megabytes, so that its copy takes a while.
void SeedManyProducts(TTestDatabase& t, int quantos)
{
    t.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                          "INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODTRIBUT00, SUBSTRIB, ALIQICMSREG00, "
                          "BASEICMSREG00, ALIQICMSPDV, ALIQISS, LUCROSUBSTRIB, OBSERVACAO) VALUES (LPAD(:I, 6, '0'), "
                          "'PRODUTO DE TESTE NUMERO ' || :I, '000', 'N', 18, 100, 18, 0, 0, "
                          "RPAD('Produto importado sem detalhes fiscais ', 200, '.')); I = I + 1; END END")
               .arg(quantos));
}

// Waits for one of names to appear in folder (inotify reacts within microseconds, well
// before the engine is done with a copy of megabytes); the name seen, or empty.
QString WaitForOneOf(const QString& pasta, const QStringList& nomes, int ms)
{
    const int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0)
        return QString();
    QString visto;
    if (inotify_add_watch(fd, QFile::encodeName(pasta).constData(), IN_CREATE | IN_MOVED_TO) >= 0) {
        for (const QString& nome : nomes)
            if (QFileInfo::exists(pasta + '/' + nome))
                visto = nome;
        QElapsedTimer relogio;
        relogio.start();
        while (visto.isEmpty() && relogio.elapsed() < ms) {
            pollfd espera{fd, POLLIN, 0};
            if (poll(&espera, 1, 50) <= 0)
                continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t lidos = read(fd, buffer, sizeof buffer);
            for (ssize_t i = 0; i < lidos;) {
                const auto* evento = reinterpret_cast<const inotify_event*>(buffer + i);
                if (evento->len > 0 && nomes.contains(QFile::decodeName(evento->name)))
                    visto = QFile::decodeName(evento->name);
                i += sizeof(inotify_event) + evento->len;
            }
        }
    }
    close(fd);
    return visto;
}

// The copy's kind, and when the program is killed: once its partial folder appears, or
// once the engine has created its file there.
struct TMorte {
    const char* Name;
    const char* Extensao;
    bool QuandoOMotorEscreve;
};

class CopiaInterrompida : public Cli, public ::testing::WithParamInterface<TMorte> {};

// kill -9 during the backup: whatever the moment, a file under the copy's name is a whole
// copy, a partial one is only in a folder whose name says so, the database is as it was
// when no copy was made, and the next backup beside it removes what the kill left.
TEST_P(CopiaInterrompida, LeavesNoPartialFileUnderItsNameAndTheNextBackupRemovesWhatItLeft)
{
    TTestDatabase t;
    SeedManyProducts(t, 40000);
    t.Db().Close();
    const QString antes = EveryTable(t.FilePath());
    // The programs work on a copy of the file this process never opens: a process killed
    // inside the embedded engine may leave the file's lock table held for the processes that
    // had it open meanwhile, as this one would.
    const QString banco = home.path() + "/LOJA.FB";
    ASSERT_TRUE(QFile::copy(t.FilePath(), banco));
    const QString pasta = home.path() + "/copias";
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString nome = QStringLiteral("LOJA-antes") + GetParam().Extensao;
    const QString copia = pasta + '/' + nome;
    QStringList args = {"run", "--database", banco, "--update-products", "--backup", copia, "--set"};
    args << TypicalAssignments();

    {
        TProgramProcess programa(QStringLiteral(CLI_EXECUTABLE), args, Environment());
        const QString visto = WaitForOneOf(pasta, {nome, nome + ".parcial"}, 60000);
        // The engine's file, unless the copy was over before the folder could be watched.
        if (GetParam().QuandoOMotorEscreve && visto == nome + ".parcial")
            WaitForOneOf(pasta + '/' + visto, {nome}, 10000);
        ::kill(pid_t(programa.Pid()), SIGKILL);
        ASSERT_FALSE(visto.isEmpty()) << programa.Err().toStdString();
        ASSERT_GE(programa.WaitForEnd(30000), 0);
        EXPECT_FALSE(programa.ExitedWith(0));
    }

    QStringList inteiras;
    const bool copiada = QFileInfo(copia).exists() || QFileInfo(copia).isSymLink();
    if (copiada) {
        // The engine can be done with a copy of megabytes before the signal lands.
        QString saida;
        ASSERT_TRUE(RestoreCopy(QString(), copia, home.path() + "/inteira.fdb", saida)) << saida;
        EXPECT_EQ(EveryTable(home.path() + "/inteira.fdb"), antes);
        inteiras << nome;
    }
    if (QFileInfo::exists(copia + ".parcial")) {
        EXPECT_TRUE(QFileInfo(copia + ".parcial").isDir());
        EXPECT_EQ(QFileInfo(copia + ".parcial").permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  QFileDevice::Permissions());
    }

    // The next backup into that folder, of any name.
    const QString outra = pasta + "/LOJA-depois" + GetParam().Extensao;
    args[args.indexOf(copia)] = outra;
    const TCliRun run = Run(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    inteiras << QFileInfo(outra).fileName();
    inteiras.sort();
    EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), inteiras);
    QString saida;
    const QString restaurado = home.path() + "/restaurado.fdb";
    ASSERT_TRUE(RestoreCopy(QString(), outra, restaurado, saida)) << saida;
    // Without a whole first copy, the killed run wrote nothing.
    if (!copiada) {
        EXPECT_EQ(EveryTable(restaurado), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, CopiaInterrompida,
                         ::testing::Values(TMorte{"NbackupAtOnce", ".nbk", false},
                                           TMorte{"NbackupWhileTheEngineWrites", ".nbk", true},
                                           TMorte{"GbakAtOnce", ".fbk", false},
                                           TMorte{"GbakWhileTheEngineWrites", ".fbk", true}),
                         [](const ::testing::TestParamInfo<TMorte>& info) { return info.param.Name; });

// The physical copy of a local file from code, as the window takes it: its size against
// the database's on the label and the gauge, and a stop asked for while it works.
class CopiaDoCodigo : public Cli {
protected:
    CopiaDoCodigo()
    {
        SeedManyProducts(t, 20000);
        t.Db().Close();
        pasta = QFileInfo(t.FilePath()).absolutePath();
    }
    bool Copia(const QString& arquivo, const TCancelamento* cancelamento = nullptr)
    {
        return FazCopiaSeguranca(t.FilePath(), arquivo, TConnectionSettings{}, label, false, &gauge, cancelamento);
    }
    TTestDatabase t;
    QString pasta;
    TMessageRecorder caixas;
    TRecordingLabel label;
    TRecordingGauge gauge;
};

TEST_F(CopiaDoCodigo, ShowsTheCopysSizeAgainstTheDatabasesInPortuguese)
{
    const QString copia = pasta + "/loja.nbk";

    ASSERT_TRUE(Copia(copia)) << (caixas.Entries.empty() ? QString() : caixas.Entries[0].Text);

    EXPECT_TRUE(caixas.Entries.empty());
    const qint64 mb = (QFileInfo(t.FilePath()).size() + 512 * 1024) / (1024 * 1024);
    const QString titulo = QString::fromUtf8("Cópia de segurança de %1 em %2: ").arg(t.FilePath(), copia);
    EXPECT_NE(std::find(label.Captions.begin(), label.Captions.end(), titulo + QString("0 MB de %1 MB").arg(mb)),
              label.Captions.end())
        << label.Captions.front();
    EXPECT_EQ(label.Caption(), QString());
    ASSERT_FALSE(gauge.Maxima.empty());
    EXPECT_EQ(gauge.Maxima.back(), 1000);
    EXPECT_FALSE(QFileInfo::exists(copia + ".parcial"));
    EXPECT_EQ(QFileInfo(copia).size() % 1024, 0);
}

// Cancelar during the physical copy: the engine ends it at the disk's pace, then what it
// wrote goes; the database is left fit for the next copy.
TEST_F(CopiaDoCodigo, CancelledItRemovesWhatItWrote)
{
    const QString copia = pasta + "/loja.nbk";
    TCancelamento cancelamento;
    cancelamento.Pede();

    EXPECT_THROW(Copia(copia, &cancelamento), ECancelamento);

    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_FALSE(QFileInfo::exists(copia + ".parcial"));
    EXPECT_TRUE(caixas.Entries.empty());
    EXPECT_EQ(label.Caption(), QString());
    EXPECT_TRUE(Copia(pasta + "/depois.nbk"));
}

// Nothing to write, no copy: a dry run, a database with no product to correct, an undo
// of a run that wrote nothing.
TEST_F(Cli, NoCopyWhenNothingWillBeWritten)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"}, {"000002"});
    t.Db().Close();
    const QString pasta = QFileInfo(t.FilePath()).absolutePath();
    QStringList simulacao = {"run",  "--database", t.ConnectionString(), "--dry-run", "--backup", pasta + "/a.nbk",
                             "--set"};
    simulacao << TypicalAssignments();
    const TCliRun simulada = Run(simulacao);
    ASSERT_EQ(simulada.Status, 0) << simulada.Err;
    EXPECT_TRUE(simulada.Err.contains(QString::fromUtf8("a cópia de segurança não foi feita"))) << simulada.Err;

    QStringList corrige = {"run", "--database", t.ConnectionString(), "--set"};
    corrige << TypicalAssignments();
    ASSERT_EQ(Run(corrige).Status, 0);
    QStringList deNovo = {"run", "--database", t.ConnectionString(), "--backup", pasta + "/b.nbk", "--set"};
    deNovo << TypicalAssignments();
    const TCliRun nada = Run(deNovo);
    ASSERT_EQ(nada.Status, 0) << nada.Err;
    EXPECT_TRUE(nada.Err.contains(QString::fromUtf8("a cópia de segurança não foi feita"))) << nada.Err;
    const qint64 vazia = Number(nada.Out, QString::fromUtf8("Execução no diário"));

    const TCliRun desfeita = Run({"undo", QString::number(vazia), "--backup", pasta + "/c.nbk"});
    EXPECT_TRUE(desfeita.Err.contains(QString::fromUtf8("a cópia de segurança não foi feita"))) << desfeita.Err;
    for (const char* nome : {"a.nbk", "b.nbk", "c.nbk"})
        EXPECT_FALSE(QFileInfo::exists(pasta + '/' + nome)) << nome;
    TDiario diario(JournalDir());
    for (const TExecucao& e : diario.Execucoes())
        EXPECT_EQ(e.Copia, QString()) << e.Id;
}

// undo --backup: the copy before the undo writes, restored, is the database as the run
// left it.
TEST_F(Cli, AnUndoTakesItsCopyFirst)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002", "000003"}, {"000002"});
    t.Db().Close();
    const QString pasta = QFileInfo(t.FilePath()).absolutePath();
    QStringList corrige = {"run", "--database", t.ConnectionString(), "--update-products", "--set"};
    corrige << TypicalAssignments();
    const TCliRun run = Run(corrige);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QString corrigido = EveryTable(t.FilePath());
    const QString copia = pasta + "/antes-de-desfazer.nbk";

    const TCliRun undo =
        Run({"undo", QString::number(Number(run.Out, QString::fromUtf8("Execução no diário"))), "--backup", copia});

    ASSERT_EQ(undo.Status, 0) << undo.Err;
    EXPECT_LT(undo.Err.indexOf(QString::fromUtf8("Cópia de segurança concluída: ") + copia),
              undo.Err.indexOf(QString::fromUtf8("Revertendo")))
        << undo.Err;
    EXPECT_NE(EveryTable(t.FilePath()), corrigido);
    QString saida;
    ASSERT_TRUE(RestoreCopy(QString(), copia, pasta + "/restaurado.fdb", saida)) << saida;
    EXPECT_EQ(EveryTable(pasta + "/restaurado.fdb"), corrigido);
    // The undo's journal record names its copy, as the history's details show it.
    TDiario diario(JournalDir());
    const std::vector<TExecucao> execucoes = diario.Execucoes();
    ASSERT_EQ(execucoes.size(), 2u);
    EXPECT_EQ(execucoes[1].Tipo, TTipoExecucao::Reversao);
    EXPECT_EQ(execucoes[1].Copia, copia);
}

// A backup at work is not a leftover: another one beside it leaves its folder alone.
TEST_F(Cli, APartialFolderInUseOrNotOursIsLeftAlone)
{
    const QString pasta = home.path() + "/copias";
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString emUso = pasta + "/a.nbk";
    TCopiaParcial trabalhando(emUso, home.path() + "/LOJA.FB");
    File("copias/a.nbk.parcial/a.nbk", "metade");
    // Not a copy's folder: something else is in it.
    ASSERT_TRUE(QDir().mkpath(pasta + "/b.fbk.parcial"));
    File("copias/b.fbk.parcial/outra-coisa.txt", "do técnico");

    TCopiaParcial::LimpaAoLado(pasta + "/c.nbk");

    EXPECT_TRUE(QFileInfo::exists(pasta + "/a.nbk.parcial/a.nbk"));
    EXPECT_TRUE(QFileInfo::exists(pasta + "/b.fbk.parcial/outra-coisa.txt"));
}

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
    EXPECT_TRUE(
        run.Err.contains(QString::fromUtf8("A cópia de segurança %1 já existe e não será substituída").arg(backup)))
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
    EXPECT_TRUE(
        run.Err.contains(QString::fromUtf8("A cópia de segurança %1 falhou; nada foi gravado no banco").arg(backup)))
        << run.Err;
    EXPECT_FALSE(run.Err.contains("Corrigindo Produtos")) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(Database(t), before);
    EXPECT_FALSE(QFile::exists(TDiario::ArquivoDoDiario(JournalDir())));
}

// Through a server, a backup the manager refuses, at its start (a name no file system
// takes) or later (a missing folder), ends the same way: nothing of the run is written.
struct TCopiaRecusada {
    const char* Name;
    // Builds the backup's name from the database's folder, which is known only once the test has
    // created its database. It is a plain function pointer, so the lambdas given for it cannot
    // capture anything.
    QString (*Arquivo)(const QString& pastaDoBanco);
};

class CopiaImpossivel : public Cli, public ::testing::WithParamInterface<TCopiaRecusada> {};

TEST_P(CopiaImpossivel, ThroughTheServerExitsWithFiveAndWritesNothing)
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
    EXPECT_TRUE(
        run.Err.contains(QString::fromUtf8("A cópia de segurança %1 falhou; nada foi gravado no banco").arg(backup)))
        << run.Err.left(2000);
    EXPECT_FALSE(run.Err.contains("Corrigindo Produtos")) << run.Err.left(2000);
    EXPECT_EQ(Database(t), before);
    EXPECT_FALSE(QFile::exists(backup));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CopiaImpossivel,
    ::testing::Values(TCopiaRecusada{"AtItsStart",
                                     [](const QString& pasta) { return pasta + '/' + QString(5000, 'a') + ".fbk"; }},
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
        EXPECT_EQ(CopiaAoLado(c.Banco, momento, TTipoCopia::Portatil), c.Copia) << c.Banco;

    // A file of this machine already there is never the backup's.
    File("LOJA01-antes-20261217-103015.fbk", "ontem");
    File("LOJA01-antes-20261217-103015-2.fbk", "anteontem");
    EXPECT_EQ(CopiaAoLado(local, momento, TTipoCopia::Portatil), home.path() + "/LOJA01-antes-20261217-103015-3.fbk");
}

}  // namespace
