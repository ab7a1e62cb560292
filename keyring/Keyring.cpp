/*
 * Reads and stores one password in the system's keyring and turns the library's error codes into a
 * TKeyringAnswer. Both entry points first ask whether the session can have a keyring, then set up
 * a job on the stack and hand it to Run, which blocks in a local event loop until the job ends.
 * After a read the job's own buffer is wiped.
 */
#include "keyring/Keyring.h"

#include <QEventLoop>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

// Entries are found by this name and the user together: changing it would put the passwords
// already stored out of reach.
const QString kService = QStringLiteral("corrige-detalhes");

bool SessionMayHaveAKeyring()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a session bus D-Bus would try to start one of its own for the X display; a
    // session that has none has no keyring to reach either.
    return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
#else
    return true;
#endif
}

TKeyringAnswer Run(QKeychain::Job& job)
{
    QEventLoop loop;
    // Connected before the start, so that the end of the job cannot be missed.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    TKeyringAnswer answer;
    switch (job.error()) {
    case QKeychain::NoError:
        answer.Outcome = TKeyringOutcome::Done;
        break;
    case QKeychain::EntryNotFound:
        answer.Outcome = TKeyringOutcome::NotFound;
        break;
    case QKeychain::NoBackendAvailable:
        answer.Outcome = TKeyringOutcome::Unavailable;
        break;
    default:
        answer.Outcome = TKeyringOutcome::Failed;
        break;
    }
    if (answer.Outcome != TKeyringOutcome::Done)
        answer.Error = job.errorString();
    return answer;
}

// The job's own copy of the password, which binaryData() shares, overwritten before the
// job goes.
void WipeJobData(const QKeychain::ReadPasswordJob& job)
{
    // Being const, the array does not detach, so the zeros land in the buffer shared with the job
    // and not in a copy.
    const QByteArray data = job.binaryData();
    if (!data.isEmpty())
        explicit_bzero(const_cast<char*>(data.constData()), size_t(data.size()));
}

TKeyringAnswer NoKeyring()
{
    TKeyringAnswer answer;
    answer.Outcome = TKeyringOutcome::Unavailable;
    answer.Error = QStringLiteral("a sessão não tem barramento D-Bus");
    return answer;
}

}  // namespace

TKeyringAnswer ReadKeyringPassword(const QString& user)
{
    if (!SessionMayHaveAKeyring())
        return NoKeyring();
    QKeychain::ReadPasswordJob job(kService);
    // The job is a local variable; left to delete itself at the end, it would free stack memory.
    job.setAutoDelete(false);
    job.setKey(user);
    TKeyringAnswer answer = Run(job);
    if (answer.Outcome == TKeyringOutcome::Done) {
        const QByteArray data = job.binaryData();
        answer.Password = TSegredo(data.constData(), size_t(data.size()));
    }
    // After the password is taken, never before, and whatever the outcome.
    WipeJobData(job);
    return answer;
}

TKeyringAnswer StoreKeyringPassword(const QString& user, const QString& password)
{
    if (!SessionMayHaveAKeyring())
        return NoKeyring();
    QKeychain::WritePasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(user);
    job.setTextData(password);
    return Run(job);
}
