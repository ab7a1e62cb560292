#pragma once

#include <QString>

#include "runtime/Ui.h"

class QLabel;
class QProgressBar;
class QWidget;

// The window's progress bar seen as the run's gauge. A maximum of 0 is kept here, because
// a QProgressBar with an empty range turns into a busy indicator.
class TQtGauge : public IGauge {
public:
    explicit TQtGauge(QProgressBar& bar);
    int Position() const override;
    void SetPosition(int value) override;
    int Max() const override { return FMax; }
    void SetMax(int value) override;

private:
    QProgressBar& FBar;
    int FMax;
};

// The window's status label seen as the run's label.
class TQtLabel : public ILabel {
public:
    explicit TQtLabel(QLabel& label) : FLabel(label) {}
    QString Caption() const override;
    void SetCaption(const QString& text) override;

private:
    QLabel& FLabel;
};

// Modal QMessageBox with one OK button, owned by the given window.
class TQtMessageBoxes : public IMessageBox {
public:
    explicit TQtMessageBoxes(QWidget* owner) : FOwner(owner) {}
    void Show(TMsgKind kind, const QString& text) override;

private:
    QWidget* FOwner;
};

class TQtMessagePump : public IMessagePump {
public:
    void ProcessMessages() override;
};
