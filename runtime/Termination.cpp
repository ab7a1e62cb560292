#include "runtime/Termination.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A cancel that arrives just before the main thread enters its call finds nothing to
// cancel, so it is repeated until the main thread shows it has noticed.
constexpr std::chrono::milliseconds kCancelInterval{200};
// Long enough for a rollback and a detach; a process still alive then is stuck.
constexpr std::chrono::seconds kGrace{10};

struct TState {
    std::atomic<int> Reason{0};
    std::atomic<bool> Noticed{false};
    std::mutex Mutex;  // the items, Stopping and the waits
    std::condition_variable Changed;
    bool Stopping = false;
    bool AtExitRegistered = false;
    std::vector<IInterruptible*> Items;
};

// Never destroyed: the handling thread and exit() may still use it while statics go away.
TState& State()
{
    static TState* state = new TState;
    return *state;
}

void Notice()
{
    TState& s = State();
    {
        const std::lock_guard<std::mutex> lock(s.Mutex);
        s.Noticed = true;
    }
    s.Changed.notify_all();
}

// exit() does not unwind main, so what is still open is closed here, before the
// libraries' own exit handlers (registered earlier, they run later).
void CloseAtExit()
{
    std::vector<IInterruptible*> items;
    {
        const std::lock_guard<std::mutex> lock(State().Mutex);
        items = State().Items;
    }
    // The last registered first: work done on a connection ends before the connection.
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        (*item)->CloseAtExit();
}

}  // namespace

bool TerminationRequested() noexcept
{
    return State().Reason.load() != 0;
}

QString TerminationReason()
{
    const int reason = State().Reason.load();
    switch (reason) {
    case 0:
        return QString();
    case kTerminationDisplayLost:
        return QStringLiteral("perda da conexão com a tela");
    case kTerminationConsoleClosed:
        return QStringLiteral("fechamento do console");
    case SIGINT:
        return QStringLiteral("Ctrl+C (SIGINT)");
    case SIGTERM:
        return QStringLiteral("pedido de término (SIGTERM)");
#ifdef SIGHUP
    case SIGHUP:
        return QStringLiteral("fechamento do terminal (SIGHUP)");
#endif
    }
    return QStringLiteral("sinal %1").arg(reason);
}

ETermination::ETermination()
    : Exception(QStringLiteral("O programa foi interrompido por %1; nada foi gravado.").arg(TerminationReason()))
{
    Notice();
}

void CheckTermination()
{
    if (TerminationRequested())
        throw ETermination();
}

void RegisterInterruptible(IInterruptible& item)
{
    TState& s = State();
    const std::lock_guard<std::mutex> lock(s.Mutex);
    if (!s.AtExitRegistered) {
        std::atexit(CloseAtExit);
        s.AtExitRegistered = true;
    }
    s.Items.push_back(&item);
}

void UnregisterInterruptible(IInterruptible& item)
{
    TState& s = State();
    const std::lock_guard<std::mutex> lock(s.Mutex);
    s.Items.erase(std::remove(s.Items.begin(), s.Items.end(), &item), s.Items.end());
}

void HandleTerminationRequest(int reason)
{
    TState& s = State();
    int none = 0;
    if (!s.Reason.compare_exchange_strong(none, reason))
        return;
    const Clock::time_point deadline = Clock::now() + kGrace;

    // Every event loop ends, a modal box's too, and one started later returns at once.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                Notice();
                QCoreApplication::exit(1);
            },
            Qt::QueuedConnection);

    std::unique_lock<std::mutex> lock(s.Mutex);
    const auto working = [&] {
        return std::any_of(s.Items.begin(), s.Items.end(),
                           [](const IInterruptible* item) { return item->StillWorking(); });
    };
    while ((!s.Noticed || working()) && !s.Stopping) {
        for (IInterruptible* item : s.Items)
            item->CancelPending();
        s.Changed.wait_for(lock, kCancelInterval);
    }
    if (s.Changed.wait_until(lock, deadline, [&] { return s.Stopping; }))
        return;
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("O programa não terminou %1 s depois do pedido (%2) e foi encerrado à força.")
                     .arg(kGrace.count())
                     .arg(TerminationReason())
                     .toLocal8Bit()
                     .constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void StopTerminationHandling()
{
    TState& s = State();
    {
        const std::lock_guard<std::mutex> lock(s.Mutex);
        s.Stopping = true;
    }
    s.Changed.notify_all();
}
