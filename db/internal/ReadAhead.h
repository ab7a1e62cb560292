#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Fetches a cursor's rows on a thread of its own, a little ahead of their reader, so that
// what the reader does with a row overlaps the engine's work on the next ones. The reader
// gets every row in order, then the end or the error the fetch raised, in its place; a row
// fetched reaches it soon even when the next fetch waits (on a lock, say). Destroying it
// stops the thread once the fetch in progress has returned.
class TReadAhead {
public:
    // Fetch writes one row of RowLength bytes and answers true, or false at the end.
    TReadAhead(unsigned RowLength, std::function<bool(unsigned char*)> Fetch);
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // The next row into Row; false at the end. Rethrows the fetch's error in its place.
    bool Next(unsigned char* Row);

private:
    void Work();

    const unsigned FRowLength;
    const std::function<bool(unsigned char*)> FFetch;
    std::mutex FMutex;
    std::condition_variable FRowsReady;
    std::condition_variable FRoomFree;
    std::vector<unsigned char> FRing;  // rows fetched, not yet read
    std::size_t FFirst = 0;
    std::size_t FCount = 0;
    bool FFinished = false;  // the fetch ended, at the end or with FError
    std::exception_ptr FError;
    bool FReaderWaiting = false;
    bool FFetchWaiting = false;
    bool FStopped = false;
    std::thread FThread;  // last: it starts once the rest is ready
};
