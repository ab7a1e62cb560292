// The whole correction (controllers, product update included) side by side with the
// set-based floor on copies of one database: the run journalled as the window and the
// command line journal it, the same run without the journal, and the undo of the
// journalled run; on the embedded engine, through the local server and, when asked,
// through a latency proxy in front of it.
//
//   bench_correcao [--products N] [--movements M] [--keep FILE | --source FILE] [--repeat R] [--embedded-only]
//                  [--server-only] [--proxy-port P] [--keyed] [--copies]
// --keep saves the database it made to FILE and --source starts from such a file instead of
// making one, which for a million products takes longer than the runs. --proxy-port adds
// the server through localhost/P (bench/latency_proxy listening there). --keyed makes the
// database with PRODUTO keyed by its code, where the run writes each product through the
// row its walk reads. --movements adds M rows of MVGERAL, so that the file is a store's size.
// --copies adds what a technician waits for around the run, side by side: the file's copy
// (cp, the floor of any safety copy, and cp+sync, the floor of a durable one), the physical copy (nbackup's), gbak's,
// the run alone and after each copy, and each copy's restore. Each repetition makes fresh copies and runs the floor and
// the runs in turn, the order turning from one repetition to the next so that none is always first on a busy machine;
// each figure is the best of the R repetitions, so the ratios compare like with like. As
// the machine's speed drifts between repetitions, the ratios are also taken within each
// repetition, a few seconds apart, and their median printed ("paired"). The floor and the
// undo run where the run's engine does (BesideThisThread).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/BenchDatabase.h"
#include "controllers/CopiaSeguranca.h"
#include "db/BackupService.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "journal/Diario.h"
#include "runtime/ConnectionSettings.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"
#include "tests/support/ServerAccount.h"

namespace {

double RunFloor(const QString& path, bool server)
{
    TIBDatabase db;
    Connect(db, path, server);
    QElapsedTimer timer;
    timer.start();
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral(
        "UPDATE PRODUTO SET CODTRIBUT00 = '060', SUBSTRIB = 'S', LUCROSUBSTRIB = 35.25, ALIQICMSREG00 = 7.5, "
        "BASEICMSREG00 = 100, ALIQICMSPDV = 18, ALIQISS = 2 WHERE NOT EXISTS (SELECT 1 FROM PRODUTODETALHE D "
        "WHERE D.CODPROD = PRODUTO.CODPROD)"));
    q.ExecSQL();
    q.SQL().SetText(QStringLiteral(
        "INSERT INTO PRODUTODETALHE (CODPROD, CONTROLERECEITUARIO, CODIGOATIVIDADE, CODIGOLISTASERVICO, "
        "ESPELHOMERCSERV, IMPORTADOPORTOSEGURO, CODPROMOCAO, ALIQPIS, PIS_CST, PISENT_CST, PIS_ST, PISENT_ST, "
        "ALIQCOFINS, ALIQPISENT, ALIQCOFINSENT, COFINS_CST, COFINSENT_CST, COFINS_ST, COFINSENT_ST, CODCSOSN, "
        "PRECOMAXVENDA, PONTOBONUS) SELECT P.CODPROD, '', '', '', '', '', 0, 0.65, '02', '51', 4, 3, 3, 1.65, 7.6, "
        "'01', '50', 2, 1, '102', 0, 0 FROM PRODUTO P WHERE NOT EXISTS (SELECT 1 FROM PRODUTODETALHE D "
        "WHERE D.CODPROD = P.CODPROD)"));
    q.ExecSQL();
    db.DefaultTransaction().Commit();
    return timer.nsecsElapsed() / 1e9;
}

// Runs one measure on a thread held to the processors other than this thread's. The run
// does its engine's work on a thread it starts while this one goes on reading the answers,
// and the scheduler puts that thread on another processor than this busy one; the floor's
// and the undo's work, which would otherwise run here, is put there too, so that where the
// processors differ in speed the ratios compare the programs, not the processors. A
// machine with one processor, or one that refuses the request, runs it where it falls.
double BesideThisThread(const std::function<double()>& work)
{
    const int here = sched_getcpu();
    cpu_set_t elsewhere;
    CPU_ZERO(&elsewhere);
    const bool place = here >= 0 && sched_getaffinity(0, sizeof elsewhere, &elsewhere) == 0
                       && CPU_ISSET(here, &elsewhere) && CPU_COUNT(&elsewhere) > 1;
    if (place)
        CPU_CLR(here, &elsewhere);
    double seconds = 0;
    std::exception_ptr error;
    std::thread thread([&] {
        try {
            if (place)
                pthread_setaffinity_np(pthread_self(), sizeof elsewhere, &elsewhere);
            seconds = work();
        } catch (...) {
            error = std::current_exception();
        }
    });
    thread.join();
    if (error)
        std::rethrow_exception(error);
    return seconds;
}

// The best of the repetitions of one measure: wall seconds, processor seconds of this
// process (through a server, the server's work is not in them) and peak resident memory.
struct TFigure {
    double Seconds = 1e9;
    double Cpu = 1e9;
    double PeakMiB = 0;
    std::vector<double> Each;  // wall seconds of each repetition, in order

    // Times one repetition and keeps the best.
    void Take(const std::function<double()>& work)
    {
        ResetPeak();
        const double cpu = CpuSeconds();
        const double seconds = work();
        Cpu = std::min(Cpu, CpuSeconds() - cpu);
        Seconds = std::min(Seconds, seconds);
        Each.push_back(seconds);
        PeakMiB = std::max(PeakMiB, PeakSinceResetKiB() / 1024.0);
    }
};

// The median over the repetitions of a's time over b's in the same repetition.
double PairedRatio(const TFigure& a, const TFigure& b)
{
    std::vector<double> ratios;
    for (std::size_t r = 0; r < a.Each.size() && r < b.Each.size(); ++r)
        ratios.push_back(a.Each[r] / b.Each[r]);
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    return n == 0 ? 0 : n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
}

// The safety copy the window takes, of the kind the file's name asks for; its seconds.
double TakeCopy(const QString& path, bool server, const QString& copy)
{
    TConnectionSettings settings;
    if (server)
        settings.Password = SenhaFixa(ServerPassword());
    TSilentLabel label;
    TSilentGauge gauge;
    TSilentBoxes boxes;
    const TUiInstallation ui(boxes);
    QElapsedTimer timer;
    timer.start();
    const bool made = FazCopiaSeguranca(server ? QStringLiteral("localhost:") + path : path, copy, settings, label,
                                        false, &gauge);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!made)
        throw Exception(QStringLiteral("the copy failed: ") + copy);
    return seconds;
}

// A copy put back into a new database, as the guide says: nbackup's restore through the
// services manager, gbak -c; its seconds.
double RestoreCopy(const QString& copy, bool server, const QString& database)
{
    QElapsedTimer timer;
    timer.start();
    if (copy.endsWith(QLatin1String(".nbk"))) {
        RestoreDatabasePages(server ? QStringLiteral("localhost") : QString(), {copy}, database,
                             QStringLiteral("SYSDBA"), server ? SenhaFixa(ServerPassword()) : TLeSenha());
    } else {
        QProcess gbak;
        QStringList args = {QStringLiteral("-c"), copy, database, QStringLiteral("-user"), QStringLiteral("SYSDBA")};
        if (server)
            args << QStringLiteral("-password") << ServerPassword() << QStringLiteral("-se")
                 << QStringLiteral("localhost:service_mgr");
        gbak.start(QStringLiteral("gbak"), args);
        if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0)
            throw Exception(QStringLiteral("gbak -c failed: ") + QString::fromUtf8(gbak.readAllStandardError()));
    }
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int products = 100000;
    bool embedded = true;
    bool server = true;
    int proxyPort = 0;
    int repeat = 3;
    bool keyed = false;
    bool copies = false;
    qint64 movements = 0;
    QString keep;
    QString made;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--products") && i + 1 < args.size())
            products = args[++i].toInt();
        else if (args[i] == QLatin1String("--embedded-only"))
            server = false;
        else if (args[i] == QLatin1String("--server-only"))
            embedded = false;
        else if (args[i] == QLatin1String("--proxy-port") && i + 1 < args.size())
            proxyPort = args[++i].toInt();
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size())
            keep = args[++i];
        else if (args[i] == QLatin1String("--source") && i + 1 < args.size())
            made = args[++i];
        else if (args[i] == QLatin1String("--keyed"))
            keyed = true;
        else if (args[i] == QLatin1String("--copies"))
            copies = true;
        else if (args[i] == QLatin1String("--movements") && i + 1 < args.size())
            movements = args[++i].toLongLong();
        else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
    }
    const std::vector<TEngine> engines = Engines(embedded, server, proxyPort);
    FormatSettings() = BrazilianFormatSettings();
    try {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cd-bench-XXXXXX"));
        OpenToTheServer(dir.path());
        const QString source = dir.path() + QStringLiteral("/source.fdb");
        if (made.isEmpty()) {
            std::printf("making a database of %d products, half without their detail row, and %lld movements...\n",
                        products, movements);
            std::fflush(stdout);
            MakeDatabase(source, products, keyed, movements);
            if (!keep.isEmpty() && !QFile::copy(source, keep))
                throw Exception(QStringLiteral("could not keep the database as ") + keep);
        } else if (!QFile::copy(made, source)) {
            throw Exception(QStringLiteral("could not copy ") + made);
        }
        const auto copy = [&](const QString& name) {
            const QString to = dir.path() + QLatin1Char('/') + name;
            QFile::remove(to);
            if (!QFile::copy(source, to))
                throw Exception(QStringLiteral("could not copy the database to ") + to);
            OpenToTheServer(to);
            // Written out before the clock starts: otherwise the first fsync of what is timed
            // next (the journal's; the floor makes none) waits for the copy's pages as well.
            ::sync();
            return to;
        };
        std::printf("database: %.1f MiB\n", QFileInfo(source).size() / 1048576.0);
        if (copies) {
            std::printf("safety copies, best of %d; seconds\n", repeat);
            std::printf("%-9s %8s %8s %8s %8s %8s %10s %10s %10s %10s\n", "engine", "cp", "cp+sync", "nbackup", "gbak",
                        "run", "nbk+run", "gbak+run", "nbk back", "gbak back");
            for (const TEngine& engine : engines) {
                if (engine.Port)
                    continue;
                gServerPort = 0;
                TFigure cp, cpSync, nbk, fbk, run, nbkRun, fbkRun, nbkBack, fbkBack;
                for (int r = 0; r < repeat; ++r) {
                    const QString path = copy(QStringLiteral("copy.fdb"));
                    cp.Take([&] { return CopyFileSeconds(path, dir.path() + QStringLiteral("/cp.fdb"), false); });
                    cpSync.Take([&] { return CopyFileSeconds(path, dir.path() + QStringLiteral("/cp.fdb"), true); });
                    for (auto* figure : {&nbk, &fbk}) {
                        const QString file = dir.path()
                                             + (figure == &nbk ? QStringLiteral("/c.nbk") : QStringLiteral("/c.fbk"));
                        figure->Take([&] { return TakeCopy(path, engine.Server, file); });
                        const QString back = dir.path() + QStringLiteral("/back.fdb");
                        (figure == &nbk ? nbkBack : fbkBack).Take([&] {
                            return RestoreCopy(file, engine.Server, back);
                        });
                        QFile::remove(back);
                        QFile::remove(file);
                    }
                    QFile::remove(path);
                    const QString alone = copy(QStringLiteral("alone.fdb"));
                    run.Take([&] { return RunCorrection(alone, engine.Server); });
                    QFile::remove(alone);
                    for (auto* figure : {&nbkRun, &fbkRun}) {
                        const QString db = copy(QStringLiteral("with.fdb"));
                        const QString file =
                            dir.path() + (figure == &nbkRun ? QStringLiteral("/w.nbk") : QStringLiteral("/w.fbk"));
                        figure->Take(
                            [&] { return TakeCopy(db, engine.Server, file) + RunCorrection(db, engine.Server); });
                        QFile::remove(file);
                        QFile::remove(db);
                    }
                }
                std::printf("%-9s %8.2f %8.2f %8.2f %8.2f %8.2f %10.2f %10.2f %10.2f %10.2f\n", engine.Name, cp.Seconds,
                            cpSync.Seconds, nbk.Seconds, fbk.Seconds, run.Seconds, nbkRun.Seconds, fbkRun.Seconds,
                            nbkBack.Seconds, fbkBack.Seconds);
                std::printf(
                    "  nbk+run / (cp + run) %.2f, / (cp+sync + run) %.2f; nbk back / cp %.2f; peak MiB: nbackup "
                    "%.1f, gbak %.1f\n",
                    nbkRun.Seconds / (cp.Seconds + run.Seconds), nbkRun.Seconds / (cpSync.Seconds + run.Seconds),
                    nbkBack.Seconds / cp.Seconds, nbk.PeakMiB, fbk.PeakMiB);
                std::fflush(stdout);
            }
        }
        std::printf("processors (seconds of a fixed loop on each): %s\n", qPrintable(ProcessorSpeeds()));
        std::printf("best of %d; seconds (processor seconds of this process) and peak resident MiB of each\n", repeat);
        std::printf("%-9s %16s %16s %6s %6s %16s %6s %16s %9s %6s %8s %8s %8s\n", "engine", "floor", "run", "ratio",
                    "paired", "no journal", "ratio", "undo", "undo/run", "paired", "floor Mi", "run Mi", "undo Mi");
        for (const TEngine& engine : engines) {
            gServerPort = engine.Port;
            TFigure floor, run, bare, undo;
            // The journal exists before the first timed run, as it does on a technician's
            // machine after the tool's first run; the runs then add to it.
            QTemporaryDir journal(dir.path() + QStringLiteral("/journal-XXXXXX"));
            TDiario{journal.path()};
            for (int r = 0; r < repeat; ++r) {
                const std::function<void()> steps[] = {
                    [&] {
                        const QString path = copy(QStringLiteral("floor.fdb"));
                        floor.Take([&] { return BesideThisThread([&] { return RunFloor(path, engine.Server); }); });
                        QFile::remove(path);
                    },
                    [&] {
                        const QString path = copy(QStringLiteral("run.fdb"));
                        int64_t id = 0;
                        run.Take([&] { return RunCorrection(path, engine.Server, journal.path(), &id); });
                        undo.Take([&] {
                            return BesideThisThread([&] { return RunUndo(path, engine.Server, journal.path(), id); });
                        });
                        QFile::remove(path);
                    },
                    [&] {
                        const QString path = copy(QStringLiteral("bare.fdb"));
                        bare.Take([&] { return RunCorrection(path, engine.Server); });
                        QFile::remove(path);
                    }};
                const int n = int(std::size(steps));
                for (int s = 0; s < n; ++s)
                    steps[(s + r) % n]();
            }
            const auto cell = [](const TFigure& f) {
                return QStringLiteral("%1 (%2)").arg(f.Seconds, 0, 'f', 2).arg(f.Cpu, 0, 'f', 2).toStdString();
            };
            std::printf("%-9s %16s %16s %6.2f %6.2f %16s %6.2f %16s %9.2f %6.2f %8.1f %8.1f %8.1f\n", engine.Name,
                        cell(floor).c_str(), cell(run).c_str(), run.Seconds / floor.Seconds, PairedRatio(run, floor),
                        cell(bare).c_str(), bare.Seconds / floor.Seconds, cell(undo).c_str(),
                        undo.Seconds / run.Seconds, PairedRatio(undo, run), floor.PeakMiB, run.PeakMiB, undo.PeakMiB);
            // Each repetition's own seconds, to tell a drifting machine from a steady one.
            for (std::size_t r = 0; r < run.Each.size(); ++r)
                std::printf("  repetition %zu: floor %.2f, run %.2f, no journal %.2f, undo %.2f; run/floor %.2f\n",
                            r + 1, floor.Each[r], run.Each[r], bare.Each[r], undo.Each[r], run.Each[r] / floor.Each[r]);
            std::printf("  processors after: %s\n", qPrintable(ProcessorSpeeds()));
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_correcao: %s\n", qPrintable(ErrorText(e)));
        return 1;
    }
    return 0;
}
