// Neither program leaves its memory (the database password, a store's data) in a core
// dump: the core size limit is 0 and the process is not dumpable, from its start.

#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/CoreDumps.h"
#include "support/ProcessSupport.h"
#include "support/TestSupport.h"

namespace {

// The soft and hard limits of "Max core file size" in /proc/PID/limits, as written there.
QString CoreLimits(qint64 pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable");
    for (const QString& line : QString::fromUtf8(limits.readAll()).split('\n'))
        if (line.startsWith("Max core file size"))
            return line.mid(26).simplified().section(' ', 0, 1);
    return QStringLiteral("absent");
}

QProcessEnvironment Environment(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ISC_PASSWORD", "segredo-de-teste");
    return env;
}

// In a child of its own: the limit passes to every program this test process starts.
TEST(Despejo, TheFunctionTakesTheProcessOutOfCoreDumps)
{
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        DisableCoreDumps();
        rlimit core{};
        const bool fora = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 && getrlimit(RLIMIT_CORE, &core) == 0
                          && core.rlim_cur == 0 && core.rlim_max == 0;
        _exit(fora ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(filho, &status, 0), filho);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Despejo, TheWindowWithADatabaseOpenHasNoCoreDumps)
{
    QTemporaryDir home;
    TTestDatabase t;
    t.SeedProducts({"000001"});
    t.Db().Close();
    TProgramProcess janela(QStringLiteral(JANELA_TESTE), {t.ConnectionString(), "abrir"}, Environment(home));
    ASSERT_TRUE(janela.WaitForLine("aberto", 30000)) << janela.Err();

    EXPECT_EQ(CoreLimits(janela.Pid()), "0 0");
}

TEST(Despejo, TheCommandLineWaitingForItsServerHasNoCoreDumps)
{
    // A server that takes the connection and never answers keeps the program waiting with
    // its password in memory.
    const int mudo = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(mudo, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ASSERT_EQ(bind(mudo, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    ASSERT_EQ(listen(mudo, 4), 0);
    ASSERT_EQ(getsockname(mudo, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
    QTemporaryDir home;
    TProgramProcess cli(QStringLiteral(CLI_EXECUTABLE),
                        {"count", "--database", QStringLiteral("127.0.0.1/%1:/loja.fdb").arg(ntohs(endereco.sin_port))},
                        Environment(home));
    QString limits;
    for (int i = 0; i < 100 && (limits = CoreLimits(cli.Pid())) != "0 0"; ++i)
        QThread::msleep(20);

    EXPECT_EQ(limits, "0 0");
    EXPECT_LT(cli.WaitForEnd(0), 0) << "it was still waiting: " << cli.Err();
    close(mudo);
}

// The window program, as it runs, is not dumpable: it says so itself.
TEST(Despejo, TheWindowProgramIsNotDumpable)
{
    QTemporaryDir home;
    TProgramProcess janela(QStringLiteral(JANELA_TESTE), {"-", "despejo"}, Environment(home));

    EXPECT_TRUE(janela.WaitForLine(QString::fromUtf8("despejável: 0"), 10000)) << janela.Out() << janela.Err();
}

}  // namespace
