#pragma once

#include <QString>

#include "runtime/Errors.h"

// Requests from outside to end the program: SIGTERM, SIGINT and SIGHUP (Ctrl+C and the
// closing of the console on Windows), and the loss of the window's display. A logout or a
// closing terminal sends them, and the program must then end within seconds: what it was
// doing stops without committing anything, the event loops end with status 1 (a modal box
// with them), and the main thread closes its connections on its way out of main.

// Reasons that are not signal numbers.
constexpr int kTerminationDisplayLost = -1;
constexpr int kTerminationConsoleClosed = -2;

bool TerminationRequested() noexcept;
// The request in the user's words, e.g. "Ctrl+C (SIGINT)"; empty while none came.
QString TerminationReason();

// What the main thread was doing was stopped by a termination request; none of it was
// committed. Raising one tells the request's handler that the main thread has noticed.
class ETermination : public Exception {
public:
    ETermination();
};

// Raises ETermination once the program was asked to end.
void CheckTermination();

// Something open that a request from outside must reach although the main thread owns it:
// a database connection, whose call may block the main thread for long (a row lock).
class IInterruptible {
public:
    virtual ~IInterruptible() = default;
    // On the thread handling the request, while the main thread may be blocked in a call.
    virtual void CancelPending() noexcept = 0;
    // At exit() while still registered: the process ends without unwinding main.
    virtual void CloseAtExit() noexcept = 0;
    // Work on a thread of its own that has not ended yet: the main thread noticing the
    // request does not mean that the work has, so it is cancelled again until it ends.
    virtual bool StillWorking() const noexcept { return false; }
};
void RegisterInterruptible(IInterruptible& item);
// Waits for a cancel in progress, so that the caller may then tear the item down.
void UnregisterInterruptible(IInterruptible& item);

// For the sources of requests (runtime/TerminationCapture). Handles a request on the calling
// thread, never a signal handler: the first request is kept, the event loops are told to
// end, and the registered items are cancelled again and again until the main thread has
// noticed and no work of a thread of its own still runs. Returns once handling is stopped; if the process is still
// alive a few seconds after the request (blocked in a call nobody can cancel), it ends it at once.
void HandleTerminationRequest(int reason);
// The program is leaving main: a handler waiting returns, and later requests are ignored.
void StopTerminationHandling();
