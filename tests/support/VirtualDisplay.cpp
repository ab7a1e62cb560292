/*
 * Runs an Xvfb server as a child process and takes its display number from its standard output;
 * the name outlives the server, so it still reads ":N" after Kill().
 */
#include "support/VirtualDisplay.h"

#include <signal.h>

TVirtualDisplay::TVirtualDisplay()
{
    // -displayfd: the server picks a free number and writes it once it accepts clients.
    FProcess.setProgram(QStringLiteral("Xvfb"));
    FProcess.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                           QStringLiteral("1024x768x24")});
    FProcess.setStandardErrorFile(QProcess::nullDevice());
    FProcess.start();
    if (!FProcess.waitForStarted(10000))
        return;
    QByteArray number;
    // The number may come in pieces; a server that exits or stays silent for 10 s leaves the name
    // empty.
    while (!number.contains('\n') && FProcess.waitForReadyRead(10000))
        number += FProcess.readAllStandardOutput();
    if (number.contains('\n'))
        FName = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

TVirtualDisplay::~TVirtualDisplay()
{
    Kill();
}

void TVirtualDisplay::Kill()
{
    // Without this a second call would pass process id 0 to kill, which signals the test's own
    // process group.
    if (FProcess.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(FProcess.processId()), SIGKILL);
    FProcess.waitForFinished(10000);
}
