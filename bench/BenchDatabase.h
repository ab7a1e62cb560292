#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "runtime/StringList.h"
#include "runtime/Ui.h"
#include "tests/support/TypicalValues.h"

class TIBDatabase;

// What the benchmarks share: a database of N products, half without their detail row,
// the parameters a technician would type (the tests' TypicalList()), silent stand-ins for
// the window's pieces.

// Where a benchmark runs: the embedded engine, the local server, or the server through a
// latency proxy listening on Port (0: the server's own port).
struct TEngine {
    const char* Name;
    bool Server;
    int Port;
};
// The embedded engine and the local server where asked, and the proxy where it is given.
std::vector<TEngine> Engines(bool embedded, bool server, int proxyPort);
// Lets the server's account read and write a scratch file or folder the benchmark made.
void OpenToTheServer(const QString& path);

// A plain path through the embedded engine, or through the local server (on
// gServerPort when it is not 0).
extern int gServerPort;
void Connect(TIBDatabase& db, const QString& name, bool server);
// Keyed: PRODUTO keyed by its code (the tests' KeyedSchema()), as stores' databases may be.
// Movements: rows of MVGERAL, which make the file as large as a store's.
void MakeDatabase(const QString& path, int products, bool keyed = false, int64_t movements = 0);
long PeakKiB();
// The peak resident memory of a stretch of work: ResetPeak() before it, PeakSinceResetKiB()
// after it (the kernel's high-water mark, which ResetPeak() brings down to the present).
void ResetPeak();
long PeakSinceResetKiB();
// Processor seconds the process has used so far (the embedded engine works in it), a
// figure less shaken than the clock when the machine is busy.
double CpuSeconds();
// Seconds a fixed loop of arithmetic takes on each processor this process may use, one
// processor after the other, as text ("cpu0 0.16 s, cpu1 0.31 s"). Where they differ (a
// virtual machine whose host gives its processors unequal shares), a run of two threads
// goes at the pace of the processor its busier thread lands on.
QString ProcessorSpeeds();
// The file's own copy, the floor of any safety copy, in seconds: cp's (into the page cache)
// or, durable, with the copy's pages and its name written to the disk before it ends, as a
// safety copy must be.
double CopyFileSeconds(const QString& from, const QString& to, bool durable);
// The whole correction through the controllers, with the product update; its seconds.
// With a journal folder, the run is journalled there as the window and the command line
// journal it, and runId receives the run's number in the journal.
double RunCorrection(const QString& path, bool server, const QString& journalDir = QString(), int64_t* runId = nullptr);
// The undo of a journalled run, as the command line's `undo` does it; its seconds.
double RunUndo(const QString& path, bool server, const QString& journalDir, int64_t runId);

class TSilentGauge : public IGauge {
public:
    int Position() const override { return FPosition; }
    void SetPosition(int v) override { FPosition = v; }
    int Max() const override { return FMax; }
    void SetMax(int v) override { FMax = v; }

private:
    int FPosition = 0;
    int FMax = 0;
};

class TSilentLabel : public ILabel {
public:
    QString Caption() const override { return FCaption; }
    void SetCaption(const QString& t) override { FCaption = t; }

private:
    QString FCaption;
};

// Answers every box at once; remembers whether an error was shown.
class TSilentBoxes : public IMessageBox {
public:
    void Show(TMsgKind kind, const QString& text) override;
    // The window's confirmation before a run: "Gravar".
    bool Pergunta(const TPergunta&) override { return true; }
    bool Failed = false;
};
