#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

class TTestDatabase;

// One of the project's programs as a process of its own, for tests that end it from
// outside. It starts with SIGINT, SIGTERM and SIGHUP at their defaults, whatever the test
// run inherited (a shell's background job ignores SIGINT), and is killed if still running
// when the object goes.
class TProgramProcess {
public:
    TProgramProcess(const QString& program, const QStringList& args, const QProcessEnvironment& env);
    ~TProgramProcess();
    TProgramProcess(const TProgramProcess&) = delete;
    TProgramProcess& operator=(const TProgramProcess&) = delete;

    qint64 Pid() const { return FPid; }
    // Waits up to ms for this line on standard output.
    bool WaitForLine(const QString& line, int ms);
    // Sends the signal, then waits up to ms for the end: the seconds it took, or -1.
    double Signal(int number, int ms);
    // Waits up to ms for the end: the seconds it took, or -1.
    double WaitForEnd(int ms);
    // Ended by itself, not by a signal, with this exit status.
    bool ExitedWith(int status) const;

    QString Out() const { return FOut; }
    QString Err() const { return FErr; }

private:
    void Read();

    QProcess FProcess;
    qint64 FPid = 0;
    QString FOut;
    QString FErr;
};

// Waits up to ms until the process has a statement running in the database: a run blocked
// inside a database call (a locked row) shows so.
bool WaitForRunningStatement(const TTestDatabase& t, qint64 pid, int ms);

// Another program (isql) creates a database in the folder, drops it, and reads the given
// one, within ms. Lock files left held by a process that did not end cleanly make it hang.
bool AnotherProgramCanUseTheDatabase(const TTestDatabase& t, int ms);

// gbak, Firebird's own tool, restores the backup into a new database file; output holds
// what it said.
// Through a server (serverHost, "localhost/PORT") its services manager reads the backup
// and writes the database: a server of another series writes backups only it reads.
bool RestoreBackup(const QString& backup, const QString& database, QString& output,
                   const QString& serverHost = QString());
