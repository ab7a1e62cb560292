#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

#include "runtime/Ui.h"

// The run's gauge, status label and message boxes on standard error. On a terminal: a bar
// redrawn in place with the status text, the share done, the rate and the time left.
// Otherwise (a log, a pipe): the status text with the same figures as a line for the
// first product, then every few seconds, and for the last one, so that logs stay short.
class TProgressoConsole final : public IGauge, public ILabel, public IMessageBox {
public:
    TProgressoConsole();

    int Position() const override { return FPosicao; }
    void SetPosition(int value) override;
    int Max() const override { return FMaximo; }
    void SetMax(int value) override;

    QString Caption() const override { return FTexto; }
    void SetCaption(const QString& text) override;

    // Ends a bar in progress, then the text on a line of its own.
    void Show(TMsgKind kind, const QString& text) override;

private:
    void DesenhaBarra(bool sempre);
    void EscreveLinha();
    void TerminaBarra();
    QString Ritmo() const;
    void Escreve(const QString& texto);

    FILE* FSaida;
    bool FTerminal;
    int FPosicao = 0;
    int FMaximo = 0;
    QString FTexto;
    QString FTextoEscrito;
    QElapsedTimer FInicio;
    QElapsedTimer FUltimaSaida;
    bool FBarraAberta = false;
};
