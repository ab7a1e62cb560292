#include "db/internal/ReadAhead.h"

#include <chrono>
#include <cstring>

namespace {

// Rows held at most, and how many wake the reader: it takes them in runs, so that
// neither side wakes the other for every row, and memory stays flat whatever their
// number. A reader kept waiting takes what there is after a short while, so that it still
// follows a fetch that pauses (a progress bar does).
constexpr std::size_t kCapacity = 256;
constexpr std::size_t kRowsPerWake = 64;
constexpr std::chrono::milliseconds kMostHeld{20};

}  // namespace

TReadAhead::TReadAhead(unsigned RowLength, std::function<bool(unsigned char*)> Fetch)
    : FRowLength(RowLength), FFetch(std::move(Fetch)), FRing(std::size_t(RowLength) * kCapacity),
      FThread([this] { Work(); })
{
}

TReadAhead::~TReadAhead()
{
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FStopped = true;
    }
    FRoomFree.notify_all();
    FThread.join();
}

void TReadAhead::Work()
{
    std::vector<unsigned char> row(FRowLength);
    for (;;) {
        bool fetched = false;
        std::exception_ptr error;
        try {
            fetched = FFetch(row.data());
        } catch (...) {
            error = std::current_exception();
        }
        std::unique_lock<std::mutex> lock(FMutex);
        if (!fetched) {
            FFinished = true;
            FError = error;
            lock.unlock();
            FRowsReady.notify_all();
            return;
        }
        FFetchWaiting = true;
        FRoomFree.wait(lock, [this] { return FStopped || FCount < kCapacity; });
        FFetchWaiting = false;
        if (FStopped)
            return;
        std::memcpy(FRing.data() + ((FFirst + FCount) % kCapacity) * FRowLength, row.data(), FRowLength);
        ++FCount;
        const bool wake = FReaderWaiting && FCount >= kRowsPerWake;
        lock.unlock();
        if (wake)
            FRowsReady.notify_all();
    }
}

bool TReadAhead::Next(unsigned char* Row)
{
    std::unique_lock<std::mutex> lock(FMutex);
    while (FCount == 0) {
        if (FFinished) {
            if (FError)
                std::rethrow_exception(FError);
            return false;
        }
        FReaderWaiting = true;
        FRowsReady.wait_for(lock, kMostHeld, [this] { return FFinished || FCount >= kRowsPerWake; });
        FReaderWaiting = false;
    }
    std::memcpy(Row, FRing.data() + FFirst * FRowLength, FRowLength);
    FFirst = (FFirst + 1) % kCapacity;
    --FCount;
    const bool wake = FFetchWaiting;
    lock.unlock();
    if (wake)
        FRoomFree.notify_all();
    return true;
}
