#pragma once

#include <QString>

#include "app/ValorAdiado.h"
#include "runtime/Ui.h"

class QLabel;
class QProgressBar;
class QWidget;

// The window's progress bar seen as the run's gauge. A maximum of 0 is kept here, because
// a QProgressBar with an empty range turns into a busy indicator. A step forward may wait
// (TValorAdiado); going back, the ends and a new maximum show at once.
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
    int FPosicao;
    TValorAdiado FValor;
};

// The window's status label seen as the run's label. One text following another may wait
// (TValorAdiado); the first text and clearing it show at once. A text wider than the
// label shows cut in its middle, whole in the tooltip; Caption() is the whole text.
class TQtLabel : public ILabel {
public:
    explicit TQtLabel(QLabel& label);
    QString Caption() const override;
    void SetCaption(const QString& text) override;

private:
    void Mostra();

    QLabel& FLabel;
    QString FTexto;
    QString FMostrado;
    TValorAdiado FValor;
};

// Modal QMessageBox with one OK button, owned by the given window.
class TQtMessageBoxes : public IMessageBox {
public:
    explicit TQtMessageBoxes(QWidget* owner) : FOwner(owner) {}
    void Show(TMsgKind kind, const QString& text) override;
    // The details behind the box's "Mostrar detalhes..." button.
    void ShowDetailed(TMsgKind kind, const QString& text, const QString& details) override;
    bool Ask(TMsgKind kind, const QString& text, const QString& confirm, const QString& cancel) override;
    bool Pergunta(const TPergunta& pergunta) override;

private:
    QWidget* FOwner;
};

class TQtMessagePump : public IMessagePump {
public:
    void ProcessMessages() override;
};
