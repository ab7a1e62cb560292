#pragma once

#include <QString>

// What the core needs of a user interface, without depending on any widget toolkit.

enum class TMsgKind { Warning, Information, Error };

// A question asked in a box with a title of its own, the question icon and two buttons;
// ConfirmaPorPadrao says which of them Enter presses.
struct TPergunta {
    QString Titulo;
    QString Texto;
    QString Confirma;
    QString Cancela;
    bool ConfirmaPorPadrao = true;
};

// A modal box with one OK button: returns once the user has acknowledged it.
class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual void Show(TMsgKind kind, const QString& text) = 0;
    // The same box with details below the text, shown on request (the server's own words
    // under the explanation). Where a box has no room for them they follow the text on a
    // line of their own.
    virtual void ShowDetailed(TMsgKind kind, const QString& text, const QString& details)
    {
        Show(kind, details.isEmpty() ? text : text + QLatin1Char('\n') + details);
    }
    // A modal box with a question and two buttons, Confirm the default one: true when the
    // user chose it. Where nobody can answer, the answer is no, so nothing is done that
    // was not confirmed.
    virtual bool Ask(TMsgKind kind, const QString& text, const QString& confirm, const QString& cancel)
    {
        Show(kind, text);
        (void)confirm;
        (void)cancel;
        return false;
    }
    // The question box: true when the user chose Confirma. Where nobody can answer, the
    // answer is no.
    virtual bool Pergunta(const TPergunta& pergunta)
    {
        Show(TMsgKind::Warning, pergunta.Texto);
        return false;
    }
};

// The progress gauge.
class IGauge {
public:
    virtual ~IGauge() = default;
    virtual int Position() const = 0;
    virtual void SetPosition(int value) = 0;
    virtual int Max() const = 0;
    virtual void SetMax(int value) = 0;
};

// The status label.
class ILabel {
public:
    virtual ~ILabel() = default;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& text) = 0;
};

// Lets pending window messages run (repaints, clicks) during long work.
class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    virtual void ProcessMessages() = 0;
    // How long a long task may go between two calls, in milliseconds: a screen needs a
    // few dozen a second, and more would make painting the task's cost.
    virtual int IntervalMs() const { return 30; }
};

// The process's message box and pump. Headless defaults: boxes go to standard error,
// the pump does nothing. The window installs its own; tests install recorders.
IMessageBox& MessageBoxes();
void SetMessageBoxes(IMessageBox* boxes);  // nullptr restores the default
IMessagePump& MessagePump();
void SetMessagePump(IMessagePump* pump);  // nullptr restores the default

// Installs a message box, a pump or both for the process while it lives, and then puts
// back those it replaced, so installations nest.
class TUiInstallation {
public:
    explicit TUiInstallation(IMessageBox& boxes);
    explicit TUiInstallation(IMessagePump& pump);
    TUiInstallation(IMessageBox& boxes, IMessagePump& pump);
    ~TUiInstallation();
    TUiInstallation(const TUiInstallation&) = delete;
    TUiInstallation& operator=(const TUiInstallation&) = delete;

private:
    IMessageBox* FReplacedBoxes = nullptr;  // null when the boxes were left as they were
    IMessagePump* FReplacedPump = nullptr;
};

// Shortcut for routines that "show a modal message box".
void ShowMessage(TMsgKind kind, const QString& text);
void ShowMessage(TMsgKind kind, const QString& text, const QString& details);
// Shortcut for a question.
bool AskMessage(TMsgKind kind, const QString& text, const QString& confirm, const QString& cancel);
bool AskQuestion(const TPergunta& pergunta);
