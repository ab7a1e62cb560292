#include "runtime/TerminationCapture.h"

#include <QtGlobal>
#include <csignal>

#include "runtime/Termination.h"

#if defined(Q_OS_UNIX)

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
const unsigned char kStop = 0;

#ifdef POLLRDHUP
// The peer closed its end: over TCP too, where a plain hang-up comes only later.
const short kHangUpEvents = POLLRDHUP;
#else
const short kHangUpEvents = 0;  // hang-up and errors are always reported
#endif

// Made once and never closed: a handler that runs late, even after the capture is gone,
// must not write into a descriptor that was closed and given to something else.
int Pipe[2] = {-1, -1};

void OnSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    (void)!write(Pipe[1], &byte, 1);
    errno = saved;
}

bool IsOurs(const struct sigaction& action)
{
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == OnSignal;
}

bool IsIgnored(const struct sigaction& action)
{
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

void MakePipe()
{
    if (Pipe[0] >= 0)
        return;
    if (pipe(Pipe) != 0)
        throw Exception(QStringLiteral("Não foi possível preparar o tratamento de sinais: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    for (const int fd : Pipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

sigset_t OurSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : kSignals)
        sigaddset(&set, number);
    return set;
}

void Listen(int hangUpFd)
{
    const sigset_t ours = OurSignals();
    pthread_sigmask(SIG_UNBLOCK, &ours, nullptr);
    for (;;) {
        pollfd fds[2] = {{Pipe[0], POLLIN, 0}, {hangUpFd, kHangUpEvents, 0}};
        if (poll(fds, hangUpFd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents & POLLIN) {
            unsigned char number = kStop;
            if (read(Pipe[0], &number, 1) != 1)
                continue;
            if (number != kStop)
                HandleTerminationRequest(number);
            return;
        }
        if (hangUpFd >= 0 && fds[1].revents != 0) {
            HandleTerminationRequest(kTerminationDisplayLost);
            return;
        }
    }
}

}  // namespace

struct TTerminationCapture::TImpl {
    struct TInstalled {
        int Number;
        struct sigaction Previous;
    };
    std::vector<TInstalled> Installed;
    sigset_t PreviousMask;
    std::thread Listener;
};

TTerminationCapture::TTerminationCapture(int hangUpFd) : FImpl(std::make_unique<TImpl>())
{
    MakePipe();
    for (const int number : kSignals) {
        struct sigaction previous;
        sigaction(number, nullptr, &previous);
        if (IsIgnored(previous))
            continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(number, &action, nullptr);
        FImpl->Installed.push_back({number, previous});
    }
    // The signals reach the listener only. Delivered on the main thread, they left the
    // embedded Firebird engine unable to detach: after a few seconds with a database open,
    // a signal there made the later detach spin on the engine's monitoring file for good.
    // The engine's threads, started later by the main thread, inherit the block.
    const sigset_t ours = OurSignals();
    pthread_sigmask(SIG_BLOCK, &ours, &FImpl->PreviousMask);
    FImpl->Listener = std::thread(Listen, hangUpFd);
}

TTerminationCapture::~TTerminationCapture()
{
    StopTerminationHandling();
    (void)!write(Pipe[1], &kStop, 1);
    FImpl->Listener.join();
    // A signal that came since is ignored as a late request, by our handler still in place.
    pthread_sigmask(SIG_SETMASK, &FImpl->PreviousMask, nullptr);
    // Where the Firebird client's handler took over, it keeps calling ours, which then
    // only writes to the pipe.
    for (const TImpl::TInstalled& installed : FImpl->Installed) {
        struct sigaction current;
        sigaction(installed.Number, nullptr, &current);
        if (IsOurs(current))
            sigaction(installed.Number, &installed.Previous, nullptr);
    }
}

#elif defined(Q_OS_WIN)

#include <windows.h>

namespace {

// Runs on a thread of its own. For a closing console Windows ends the process as soon as
// this returns, so it returns only when the program is leaving main (or was ended).
BOOL WINAPI OnConsoleEvent(DWORD type)
{
    const bool interrupt = type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT;
    HandleTerminationRequest(interrupt ? SIGINT : kTerminationConsoleClosed);
    return TRUE;
}

}  // namespace

struct TTerminationCapture::TImpl {};

TTerminationCapture::TTerminationCapture(int) : FImpl(std::make_unique<TImpl>())
{
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

TTerminationCapture::~TTerminationCapture()
{
    StopTerminationHandling();
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

#else
#error "No capture of termination requests for this platform"
#endif
