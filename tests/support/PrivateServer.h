#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own, on a port of its own, with its own configuration,
// lock folder and copy of the security database, so a test can kill it (as a crash or a
// power cut would) and start it again without touching any other server.
class TPrivateServer {
public:
    TPrivateServer();
    ~TPrivateServer();
    TPrivateServer(const TPrivateServer&) = delete;
    TPrivateServer& operator=(const TPrivateServer&) = delete;

    void Start();
    // Kills the server process at once, by its PID.
    void Kill();
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }
    int Port() const { return FPort; }
    // "localhost/PORT:" followed by the database path.
    QString ConnectionString(const QString& path) const;

private:
    QTemporaryDir FRoot;
    int FPort;
    QProcess FProcess;
};
