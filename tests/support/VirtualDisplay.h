#pragma once

#include <QProcess>
#include <QString>

// An X server of the test's own (Xvfb) on a free display number, which the test may kill
// as a crashing X server or a lost remote display would go.
class TVirtualDisplay {
public:
    TVirtualDisplay();
    ~TVirtualDisplay();
    TVirtualDisplay(const TVirtualDisplay&) = delete;
    TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

    // ":N", empty when the server did not start.
    QString Name() const { return FName; }
    void Kill();

private:
    QProcess FProcess;
    QString FName;
};
