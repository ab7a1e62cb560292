/*
 * Builds scratch databases, opens them through the embedded engine or a server, and times a
 * correction, its undo or a plain file copy. MakeDatabase() works on a plain path, so a file meant
 * for a server goes through OpenToTheServer() before Connect() opens it there. RunCorrection() and
 * RunUndo() each open their own connection before their clock starts, and the run number the first
 * hands back is what the second needs to find the journalled run. When the timed work fails, an
 * exception leaves instead of a time. The memory and processor readings cover the whole process,
 * its other threads included.
 */
#include "bench/BenchDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "controllers/ClassesConversaoController.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/SqlScript.h"
#include "journal/Diario.h"
#include "journal/DiarioExecucao.h"
#include "runtime/Errors.h"
#include "tests/support/SchemaShape.h"
#include "tests/support/ServerAccount.h"
#include "undo/Reversao.h"

int gServerPort = 0;

void TSilentBoxes::Show(TMsgKind kind, const QString& text)
{
    if (kind == TMsgKind::Error)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    // Once set, the flag stays set through later boxes that are not errors, so each run needs a
    // fresh object.
    Failed = Failed || kind == TMsgKind::Error;
}

std::vector<TEngine> Engines(bool embedded, bool server, int proxyPort)
{
    std::vector<TEngine> engines;
    if (embedded)
        engines.push_back({"embedded", false, 0});
    if (server)
        engines.push_back({"server", true, 0});
    // The proxy leads to the server, so its port counts only when the server is asked for:
    // Engines(true, false, 3051) gives the embedded engine alone.
    if (server && proxyPort)
        engines.push_back({"proxy", true, proxyPort});
    return engines;
}

void OpenToTheServer(const QString& path)
{
    const QFileDevice::Permissions both = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                          | QFileDevice::WriteOther;
    // setPermissions() replaces the whole set, so the group's bits are dropped. A folder also
    // needs the execute bits, without which the files in it cannot be reached.
    QFile::setPermissions(path, QFileInfo(path).isDir() ? both | QFileDevice::ExeOwner | QFileDevice::ExeOther : both);
}

void Connect(TIBDatabase& db, const QString& name, bool server)
{
    // With gServerPort 3051 the name becomes "localhost/3051:" followed by the path; with 0 it is
    // "localhost:" and the path.
    const QString host = gServerPort ? QStringLiteral("localhost/%1:").arg(gServerPort) : QStringLiteral("localhost:");
    db.SetDatabaseName(server ? host + name : name);
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    if (server)
        db.SetPassword(SenhaFixa(ServerPassword()));
    db.Open();
}

void MakeDatabase(const QString& path, int products, bool keyed, int64_t movements)
{
    QFile schema(QStringLiteral(SCHEMA_SQL));
    if (!schema.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("schema not found: ") + schema.fileName());
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    CreateDatabase(db, 1, QStringLiteral("WIN1252"), false);
    const QString text = QString::fromUtf8(schema.readAll());
    RunSqlScript(db, keyed ? ShapeSchema(text, KeyedSchema()) : text);
    // Filled by the server in one statement. Six-digit codes while they suffice (every
    // six-digit code for 999 999 products), base 36 beyond, so a product code still fits.
    TIBQuery fill(&db);
    fill.SetParamCheck(false);
    fill.SQL().SetText(
        QStringLiteral(
            "EXECUTE BLOCK AS\n"
            "  DECLARE I INTEGER = 1;\n"
            "  DECLARE N INTEGER;\n"
            "  DECLARE C VARCHAR(6);\n"
            "  DECLARE D VARCHAR(6);\n"
            "BEGIN\n"
            "  WHILE (I <= %1) DO\n"
            "  BEGIN\n"
            "    IF (%1 < 1000000) THEN C = LPAD(I, 6, '0');\n"
            "    ELSE\n"
            "    BEGIN\n"
            "      C = ''; N = I;\n"
            "      WHILE (N > 0) DO\n"
            "      BEGIN\n"
            "        C = SUBSTRING('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ' FROM MOD(N, 36) + 1 FOR 1) || C;\n"
            "        N = N / 36;\n"
            "      END\n"
            "      C = LPAD(C, 6, '0');\n"
            "    END\n"
            "    INSERT INTO PRODUTO (CODPROD, TIPOPROD, ATIVO, PRODBLOQUEADO, DESCRICAO, CODGRUPO, UNIDADEENT,\n"
            "      UNIDADESAIDA, CODTRIBUT00, SUBSTRIB, ALIQICMSREG00, BASEICMSREG00, ALIQICMSPDV, ALIQISS, LUCROSUBSTRIB,\n"
            "      PRECO, PRECO2, CODCLASFIS, DT_CADASTRO, OBSERVACAO)\n"
            "    VALUES (:C, 'R', 'S', 'N', 'PRODUTO DE TESTE NUMERO ' || :I, '001', 'UN', 'UN', '000', 'N', 18, 100, 18,\n"
            "      0, 0, MOD(:I, 1000) + 0.99, MOD(:I, 1000) + 0.99, '0001', '01.01.2020',\n"
            "      'Produto importado sem detalhes fiscais');\n"
            "    IF (MOD(I, 2) = 0) THEN\n"
            "      INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN, ALIQPIS, ALIQCOFINS) VALUES (:C, '102', 0.65, 3);\n"
            "    I = I + 1;\n"
            "  END\n"
            "END")
            .arg(products));
    fill.ExecSQL();
    db.DefaultTransaction().Commit();
    // A store's movements, a million rows a commit, spread over its products.
    for (int64_t made = 0; made < movements;) {
        // The last batch takes what is left: 2500000 movements go in as 1000000, 1000000 and
        // 500000.
        const int64_t now = std::min<int64_t>(1000000, movements - made);
        TIBQuery moves(&db);
        moves.SetParamCheck(false);
        moves.SQL().SetText(
            QStringLiteral(
                "EXECUTE BLOCK AS\n"
                "  DECLARE I INTEGER = 0;\n"
                "BEGIN\n"
                "  WHILE (I < %1) DO\n"
                "  BEGIN\n"
                "    INSERT INTO MVGERAL (CODEMPRESA, TIPOAGENTE, CODIGOAGENTE, DOCUMENTO, CODPROD, CODGRADE, DT_MOVIMENTO,\n"
                "      TIPOMOV, QUANTIDADE, PRECOCUSTO, PRECOMEDIO)\n"
                "    VALUES ('01', 'C', LPAD(MOD(:I, 5000), 6, '0'), LPAD(%2 + :I, 10, '0'),\n"
                "      LPAD(MOD(%2 + :I, %3) + 1, 6, '0'), '0001', CAST('01.01.2015' AS DATE) + MOD(:I, 3650), 'VE',\n"
                "      MOD(:I, 17) + 1, MOD(:I, 1000) + 0.5, MOD(:I, 1000) + 0.75);\n"
                "    I = I + 1;\n"
                "  END\n"
                "END")
                .arg(now)
                .arg(made)
                .arg(std::min(products, 999999)));
        moves.ExecSQL();
        db.DefaultTransaction().Commit();
        made += now;
    }
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in KiB, as the highest value since the process started; it never goes down.
    return usage.ru_maxrss;
}

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened nothing is reported: the mark stays, and the next reading takes
    // in earlier work too.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

long PeakSinceResetKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return PeakKiB();
    // A line such as "VmHWM:   20480 kB" loses its label and outer blanks, and its first word,
    // 20480, is the answer. Without such a line the peak of the whole process stands in.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return PeakKiB();
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString ProcessorSpeeds()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return QStringLiteral("unknown");
    QStringList speeds;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        double seconds = -1;  // stays so when the thread cannot be held to that processor
        // A thread of its own takes the pinning, so the caller's thread keeps its set of
        // processors.
        std::thread timing([cpu, &seconds] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) != 0)
                return;
            QElapsedTimer timer;
            timer.start();
            // volatile makes the compiler carry out each addition; otherwise it could drop the
            // loop and leave nothing to time. The sum overflows, which for an unsigned type just
            // wraps round.
            volatile std::uint64_t sum = 0;
            for (std::uint64_t i = 0; i < 100000000; ++i)
                sum = sum + i * i;
            seconds = timer.nsecsElapsed() / 1e9;
        });
        // Joined before the next processor's turn, so the loops never compete, and before seconds
        // is read, which the thread writes by reference.
        timing.join();
        speeds << (seconds < 0 ? QStringLiteral("cpu%1 not timed").arg(cpu)
                               : QStringLiteral("cpu%1 %2 s").arg(cpu).arg(seconds, 0, 'f', 2));
    }
    return speeds.join(QStringLiteral(", "));
}

namespace {

void SyncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throw Exception(QStringLiteral("could not open ") + path);
    // The descriptor is closed before the result is looked at, so a failed fsync does not leak it.
    const int synced = ::fsync(fd);
    ::close(fd);
    if (synced != 0)
        throw Exception(QStringLiteral("could not write out ") + path);
}

}  // namespace

double CopyFileSeconds(const QString& from, const QString& to, bool durable)
{
    // QFile::copy() refuses to overwrite, so a file left from an earlier copy would make it fail.
    QFile::remove(to);
    QElapsedTimer timer;
    timer.start();
    if (!QFile::copy(from, to))
        throw Exception(QStringLiteral("could not copy ") + from + QStringLiteral(" to ") + to);
    if (durable) {
        SyncPath(to, O_RDONLY);
        // Syncing the file does not cover its entry in the folder; the folder needs its own fsync
        // for the new name to last.
        SyncPath(QFileInfo(to).absolutePath(), O_RDONLY | O_DIRECTORY);
    }
    // Read before the copy is removed, so the deletion is not counted.
    const double seconds = timer.nsecsElapsed() / 1e9;
    QFile::remove(to);
    return seconds;
}

double RunCorrection(const QString& path, bool server, const QString& journalDir, int64_t* runId)
{
    TIBDatabase db;
    Connect(db, path, server);
    TSilentGauge gauge;
    TSilentLabel label;
    TSilentBoxes boxes;
    // Messages shown during the run go to boxes, so no window is needed and errors are remembered
    // for the check at the end.
    const TUiInstallation ui(boxes);
    QElapsedTimer timer;
    timer.start();
    // Timed from before the journal opens until after it closes.
    TOpcoesCorrecao options;
    std::unique_ptr<TDiarioExecucao> journal = LigaDiario(options, {!journalDir.isEmpty(), journalDir});
    TClassesConversaoController().FEfetuaConversao(TypicalList(), true, db, db.DefaultTransaction(), gauge, label,
                                                   options);
    // The number has to be taken while the journal object still exists; a run without a journal
    // gives 0.
    if (runId)
        *runId = journal ? journal->Id() : 0;
    // Closed explicitly, since leaving it to the end of the function would put the closing outside
    // the measured time.
    journal.reset();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // An error that was only shown in a box throws nothing by itself; without this check a failed
    // run would pass for a fast one.
    if (boxes.Failed)
        throw Exception(QStringLiteral("the correction failed"));
    return seconds;
}

double RunUndo(const QString& path, bool server, const QString& journalDir, int64_t runId)
{
    TIBDatabase db;
    Connect(db, path, server);
    TSilentGauge gauge;
    TSilentLabel label;
    QElapsedTimer timer;
    timer.start();
    // Opened after the clock starts, so reading the journal counts as part of the undo, while
    // connecting to the database does not.
    TDiario journal(journalDir);
    const TResultadoReversao result =
        TReversao(journal, ExecucaoReversivel(journal, runId), db, TOpcoesReversao(), gauge, label, nullptr).Executa();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // The undo reports an unfinished run in its result, so its message is turned into an exception
    // here and no time is returned for it.
    if (!result.Concluida)
        throw Exception(QStringLiteral("the undo failed: ") + result.Mensagem);
    return seconds;
}
