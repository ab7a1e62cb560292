#pragma once

#include <exception>

#include "runtime/Errors.h"
#include "runtime/Ui.h"

// The default error handler of the windows: an error that escapes a click handler is
// shown with its own text and goes no further, so none ever reaches Qt's event loop.
template <class Handler>
void TrataErros(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowMessage(TMsgKind::Error, ErrorText(e));
    } catch (...) {
        ShowMessage(TMsgKind::Error, QStringLiteral("Ocorreu um erro inesperado."));
    }
}
