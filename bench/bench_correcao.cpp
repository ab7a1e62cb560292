// Times the whole correction (controllers, product update included) against the set-based
// floor on a copy of the same database, on the embedded engine and through a local server.
//
//   bench_correcao [--products N] [--embedded-only] [--server-only] [--server-port P]
// --server-port sends the server runs through localhost/P (e.g. bench/latency_proxy).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "bench/BenchDatabase.h"
#include "controllers/ClassesConversaoController.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/SqlScript.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "runtime/Ui.h"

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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int products = 100000;
    bool embedded = true;
    bool server = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--products") && i + 1 < args.size())
            products = args[++i].toInt();
        else if (args[i] == QLatin1String("--embedded-only"))
            server = false;
        else if (args[i] == QLatin1String("--server-only"))
            embedded = false;
        else if (args[i] == QLatin1String("--server-port") && i + 1 < args.size())
            gServerPort = args[++i].toInt();
    }
    FormatSettings() = BrazilianFormatSettings();
    try {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cd-bench-XXXXXX"));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        const QString source = dir.path() + QStringLiteral("/source.fdb");
        std::printf("making a database of %d products, half without their detail row...\n", products);
        std::fflush(stdout);
        MakeDatabase(source, products);
        // The processor columns count this process only: through a server, the server's work is not in them.
        std::printf("%-9s %10s %10s %7s %14s %12s %9s %9s\n", "engine", "run s", "floor s", "ratio", "products/s",
                    "peak MiB", "run cpu", "floor cpu");
        for (const bool viaServer : {false, true}) {
            if ((viaServer && !server) || (!viaServer && !embedded))
                continue;
            const QString run = dir.path() + QStringLiteral("/run.fdb");
            const QString floor = dir.path() + QStringLiteral("/floor.fdb");
            for (const QString& copy : {run, floor}) {
                QFile::remove(copy);
                QFile::copy(source, copy);
                QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther);
            }
            const double floorCpu = CpuSeconds();
            const double floorSeconds = RunFloor(floor, viaServer);
            const double runCpu = CpuSeconds();
            const double runSeconds = RunCorrection(run, viaServer);
            const double endCpu = CpuSeconds();
            std::printf("%-9s %10.2f %10.2f %7.2f %14.0f %12.1f %9.2f %9.2f\n", viaServer ? "server" : "embedded",
                        runSeconds, floorSeconds, runSeconds / floorSeconds, products / runSeconds, PeakKiB() / 1024.0,
                        endCpu - runCpu, runCpu - floorCpu);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_correcao: %s\n", qPrintable(ErrorText(e)));
        return 1;
    }
    return 0;
}
