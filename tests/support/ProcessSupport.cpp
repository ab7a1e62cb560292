/*
 * Runs child processes for the tests and judges them from outside. In TProgramProcess, output
 * gathers in FOut and FErr only when WaitForLine or WaitForEnd calls Read, so Out() and Err() are
 * as fresh as the last wait. The free functions poll the monitoring tables, drive isql through its
 * standard input, and run gbak to restore a backup.
 */
#include "support/ProcessSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <signal.h>

#include "support/TestSupport.h"

TProgramProcess::TProgramProcess(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    FProcess.setProcessEnvironment(env);
    // Runs in the child between fork and exec, where only async-signal-safe calls such as signal
    // are allowed. An ignored signal stays ignored across exec, so it has to be reset here.
    FProcess.setChildProcessModifier([] {
        for (const int number : {SIGINT, SIGTERM, SIGHUP})
            ::signal(number, SIG_DFL);
    });
    FProcess.start(program, args);
    // Kept apart because QProcess gives 0 as the PID once the process has ended; it stays 0 when
    // the start fails.
    if (FProcess.waitForStarted(10000))
        FPid = FProcess.processId();
}

TProgramProcess::~TProgramProcess()
{
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(10000);
    }
}

void TProgramProcess::Read()
{
    FOut += QString::fromUtf8(FProcess.readAllStandardOutput());
    FErr += QString::fromUtf8(FProcess.readAllStandardError());
}

bool TProgramProcess::WaitForLine(const QString& line, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        Read();
        // The newline put in front lets the very first line match, and the one behind rejects a
        // half-written line: "ok" matches "ok\n", but not "ok" alone or "ok 2\n".
        if (('\n' + FOut).contains('\n' + line + '\n'))
            return true;
        // Checked after Read, so the last output of a process that has just ended is still
        // searched.
        if (FProcess.state() == QProcess::NotRunning || clock.elapsed() > ms)
            return false;
        FProcess.waitForReadyRead(50);
    }
}

double TProgramProcess::WaitForEnd(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // waitForFinished returns false for a process already seen to end, hence the state check
    // before it.
    const bool ended = FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(ms);
    const double seconds = clock.nsecsElapsed() / 1e9;
    Read();
    return ended ? seconds : -1;
}

double TProgramProcess::Signal(int number, int ms)
{
    // After the end the PID may belong to another process, and after a failed start it is 0, which
    // would signal the tests' own process group.
    if (FProcess.state() == QProcess::NotRunning)
        return -1;
    ::kill(static_cast<pid_t>(FPid), number);
    return WaitForEnd(ms);
}

bool TProgramProcess::ExitedWith(int status) const
{
    return FProcess.state() == QProcess::NotRunning && FProcess.exitStatus() == QProcess::NormalExit
           && FProcess.exitCode() == status;
}

bool WaitForRunningStatement(const TTestDatabase& t, qint64 pid, int ms)
{
    // State 1 is a statement being executed, and MON$REMOTE_PID is the client's PID, so other
    // programs' statements do not count.
    const QString sql =
        QStringLiteral(
            "SELECT COUNT(*) FROM MON$STATEMENTS S JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = S.MON$ATTACHMENT_ID "
            "WHERE S.MON$STATE = 1 AND A.MON$REMOTE_PID = %1")
            .arg(pid);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (t.Scalar(sql).toInt() > 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool AnotherProgramCanUseTheDatabase(const TTestDatabase& t, int ms)
{
    const QString other = QFileInfo(t.FilePath()).absolutePath() + QStringLiteral("/OUTRO.FB");
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), ServerUser());
    env.insert(QStringLiteral("ISC_PASSWORD"), ServerPassword());
    isql.setProcessEnvironment(env);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    isql.write(QStringLiteral("CREATE DATABASE '%1'; DROP DATABASE;\nCONNECT '%2';\n"
                              "SELECT 'LIDO' FROM RDB$DATABASE;\nQUIT;\n")
                   .arg(other, t.ConnectionString())
                   .toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(ms)) {
        isql.kill();
        isql.waitForFinished();
        return false;
    }
    // isql does not echo its input unless told to, so LIDO in the output comes from the row it
    // read.
    return isql.exitCode() == 0 && isql.readAllStandardOutput().contains("LIDO");
}

bool RestoreBackup(const QString& backup, const QString& database, QString& output, const QString& serverHost)
{
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    if (serverHost.isEmpty()) {
        // -c creates the database and refuses to overwrite an existing file.
        gbak.start(QStringLiteral("gbak"), {"-c", backup, database, "-user", "SYSDBA"});
    } else {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_PASSWORD"), ServerPassword());
        gbak.setProcessEnvironment(env);
        gbak.start(QStringLiteral("gbak"),
                   {"-c", "-se", serverHost + QStringLiteral(":service_mgr"), backup, database, "-user", ServerUser()});
    }
    // output is filled after a failure or a timeout too, with whatever gbak had said by then.
    const bool finished = gbak.waitForFinished(120000);
    output = QString::fromUtf8(gbak.readAll());
    return finished && gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0;
}
