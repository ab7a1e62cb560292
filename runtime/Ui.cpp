/*
 * Keeps the process's current message box and message pump behind two file-level pointers and
 * routes the free functions through them. The pointers start at headless defaults, so callers get
 * a usable object before anything is installed. TUiInstallation swaps them for a scope, so nested
 * installations must end in the reverse order of their start.
 */
#include "runtime/Ui.h"

#include <cstdio>

namespace {

const char* KindName(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::Warning:
        return "warning";
    case TMsgKind::Information:
        return "information";
    case TMsgKind::Error:
        return "error";
    }
    return "message";
}

// Only Show is overridden: the inherited ShowDetailed, Ask and Pergunta all end in it, so a
// question is printed here and answered false.
class TStdErrMessageBox final : public IMessageBox {
public:
    void Show(TMsgKind kind, const QString& text) override
    {
        // The QByteArray from toLocal8Bit lives until the call ends, which keeps constData valid
        // while it prints.
        std::fprintf(stderr, "%s: %s\n", KindName(kind), text.toLocal8Bit().constData());
        std::fflush(stderr);
    }
};

class TIdleMessagePump final : public IMessagePump {
public:
    void ProcessMessages() override {}
};

TStdErrMessageBox DefaultMessageBoxes;
TIdleMessagePump DefaultMessagePump;
IMessageBox* CurrentMessageBoxes = &DefaultMessageBoxes;
IMessagePump* CurrentMessagePump = &DefaultMessagePump;

}  // namespace

IMessageBox& MessageBoxes()
{
    return *CurrentMessageBoxes;
}

void SetMessageBoxes(IMessageBox* boxes)
{
    CurrentMessageBoxes = boxes ? boxes : &DefaultMessageBoxes;
}

IMessagePump& MessagePump()
{
    return *CurrentMessagePump;
}

void SetMessagePump(IMessagePump* pump)
{
    CurrentMessagePump = pump ? pump : &DefaultMessagePump;
}

// The initializer saves the current box before the body replaces it; FReplacedPump stays null, so
// the destructor leaves the pump alone.
TUiInstallation::TUiInstallation(IMessageBox& boxes) : FReplacedBoxes(CurrentMessageBoxes)
{
    SetMessageBoxes(&boxes);
}

TUiInstallation::TUiInstallation(IMessagePump& pump) : FReplacedPump(CurrentMessagePump)
{
    SetMessagePump(&pump);
}

TUiInstallation::TUiInstallation(IMessageBox& boxes, IMessagePump& pump)
    : FReplacedBoxes(CurrentMessageBoxes), FReplacedPump(CurrentMessagePump)
{
    SetMessageBoxes(&boxes);
    SetMessagePump(&pump);
}

TUiInstallation::~TUiInstallation()
{
    if (FReplacedBoxes)
        SetMessageBoxes(FReplacedBoxes);
    if (FReplacedPump)
        SetMessagePump(FReplacedPump);
}

void ShowMessage(TMsgKind kind, const QString& text)
{
    MessageBoxes().Show(kind, text);
}

void ShowMessage(TMsgKind kind, const QString& text, const QString& details)
{
    MessageBoxes().ShowDetailed(kind, text, details);
}

bool AskMessage(TMsgKind kind, const QString& text, const QString& confirm, const QString& cancel)
{
    return MessageBoxes().Ask(kind, text, confirm, cancel);
}

bool AskQuestion(const TPergunta& pergunta)
{
    return MessageBoxes().Pergunta(pergunta);
}
