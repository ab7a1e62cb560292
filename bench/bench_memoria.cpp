// Peak resident memory of whole runs, through the command line and through the window,
// on a small and a large database (every six-digit product code by default), each run a
// process of its own on a fresh copy.
//
//   bench_memoria [--small N] [--large N]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "bench/BenchDatabase.h"
#include "runtime/Errors.h"

namespace {

// Status keeps its -1 unless the child exits by itself, so a run killed by a signal can never pass
// for one that ended with 0.
struct TPico {
    double MiB = 0;
    int Status = -1;
};

// Runs the program to its end and reads its peak resident memory from the kernel.
TPico Pico(const QString& program, const QStringList& args, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    // Journalled, as a run is, into the bench's own folder.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home);
    // The strings own the bytes argv points into. They are all gathered before a pointer is taken,
    // and must live until posix_spawn returns.
    std::vector<QByteArray> texts{program.toLocal8Bit()};
    for (const QString& a : args)
        texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts)
        argv.push_back(t.data());
    // posix_spawn gets no count, so a null pointer has to end this array, and envp below.
    argv.push_back(nullptr);
    std::vector<QByteArray> envTexts;
    for (const QString& e : env.toStringList())
        envTexts.push_back(e.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : envTexts)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output and errors are discarded, which keeps the table on standard output
    // readable; its exit status is all that tells of a failure.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The program is started by its path, without a search of PATH. The error comes back as the
    // result, not in errno.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw Exception(QStringLiteral("could not start ") + program);
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone. RUSAGE_CHILDREN would give the largest of all
    // children so far, and a smaller run after a larger one would show the wrong peak.
    if (wait4(pid, &status, 0, &usage) != pid)
        throw Exception(QStringLiteral("lost ") + program);
    TPico pico;
    // Linux reports ru_maxrss in KiB: 204800 becomes 200.0 MiB.
    pico.MiB = usage.ru_maxrss / 1024.0;
    pico.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return pico;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int small = 10000;
    int large = 999999;
    const QStringList args = app.arguments();
    // The loop stops one short of the end so that an option always has a value after it; a
    // trailing --small is ignored.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--small"))
            small = args[++i].toInt();
        else if (args[i] == QLatin1String("--large"))
            large = args[++i].toInt();
    }
    try {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cd-bench-XXXXXX"));
        std::printf("%10s %14s %14s\n", "products", "cli peak MiB", "window MiB");
        double first[2] = {0, 0};
        // The small size goes first because the growth line subtracts its peaks from the large
        // one's.
        for (const int products : {small, large}) {
            const QString source = dir.path() + QStringLiteral("/source.fdb");
            QFile::remove(source);
            MakeDatabase(source, products);
            TPico picos[2];
            for (int i = 0; i < 2; ++i) {
                const QString copy = dir.path() + QStringLiteral("/run.fdb");
                // QFile::copy does not overwrite, so without this the window would run on the
                // database the command line has already corrected.
                QFile::remove(copy);
                QFile::copy(source, copy);
                QStringList cli = {QStringLiteral("run"), QStringLiteral("--database"), copy,
                                   QStringLiteral("--update-products"), QStringLiteral("--set")};
                cli << TypicalList().Lines();
                picos[i] = i == 0 ? Pico(QStringLiteral(CLI_EXECUTABLE), cli, dir.path())
                                  : Pico(QStringLiteral(JANELA_EXECUTABLE), {QStringLiteral("--database"), copy},
                                         dir.path());
                // A run that failed may have stopped early, and its peak would not be that of a
                // whole run, so the bench ends here.
                if (picos[i].Status != 0)
                    throw Exception(QStringLiteral("the run failed (%1 products)").arg(products));
            }
            std::printf("%10d %14.1f %14.1f\n", products, picos[0].MiB, picos[1].MiB);
            // With --small and --large equal, both passes come through this branch and no growth
            // is printed.
            if (products == small) {
                first[0] = picos[0].MiB;
                first[1] = picos[1].MiB;
            } else {
                std::printf("%10s %14.1f %14.1f\n", "growth", picos[0].MiB - first[0], picos[1].MiB - first[1]);
            }
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_memoria: %s\n", qPrintable(ErrorText(e)));
        return 1;
    }
    return 0;
}
