#pragma once

#include <memory>

// Turns this platform's requests to end into termination requests (runtime/Termination.h)
// while it lives; one per process, made at the start of main, before the first database
// connection.
//
// POSIX: SIGTERM, SIGINT and SIGHUP, except one already ignored when the program started
// (nohup, a background job). They are delivered to a small thread of the capture only (the
// threads started after it block them); the handler writes the signal's number to a pipe
// and that thread reads it and handles the request. The Firebird client installs its own handler for
// SIGINT and SIGTERM at the first connection: it keeps calling ours, and the library-wide
// shutdown it would then start is declined (db/internal/FbApi.cpp). The same thread watches
// hangUpFd, when given, and takes its hang-up as the loss of the display.
// Windows: Ctrl+C, Ctrl+Break and the closing of the console, for the command line; the
// window ends through its close and end-of-session events, so hangUpFd is not used there.
class TTerminationCapture {
public:
    explicit TTerminationCapture(int hangUpFd = -1);
    ~TTerminationCapture();
    TTerminationCapture(const TTerminationCapture&) = delete;
    TTerminationCapture& operator=(const TTerminationCapture&) = delete;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
