#pragma once

class QWidget;

// The sign that a field refused a typed character: a beep and, for a moment, the field
// marked (its "recusado" property, which the style sheet draws as a red frame).
void SinalizaRecusa(QWidget& Campo);

// How long the mark stays after the last refused character, in milliseconds.
constexpr int kDuracaoSinalRecusa = 600;
