#pragma once

#include <QString>

#include "runtime/StringList.h"
#include "runtime/Ui.h"
#include "tests/support/TypicalValues.h"

class TIBDatabase;

// What the benchmarks share: a database of N products, half without their detail row,
// the parameters a technician would type (the tests' TypicalList()), silent stand-ins for
// the window's pieces.

// A plain path through the embedded engine, or through the local server (on
// gServerPort when it is not 0).
extern int gServerPort;
void Connect(TIBDatabase& db, const QString& name, bool server);
void MakeDatabase(const QString& path, int products);
long PeakKiB();
// Processor seconds the process has used so far (the embedded engine works in it), a
// figure less shaken than the clock when the machine is busy.
double CpuSeconds();
// The whole correction through the controllers, with the product update; its seconds.
// With a journal folder, the run is journalled there as the window and the command line
// journal it, and journalSeconds, when given, receives the time spent in the journal's
// own calls, from opening it to closing it.
double RunCorrection(const QString& path, bool server, const QString& journalDir = QString(),
                     double* journalSeconds = nullptr);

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
    bool Failed = false;
};
