#pragma once

#include <QSize>

class QWidget;

// Around a window's client area, where the window manager has not told yet: borders and title.
inline constexpr int kMolduraLargura = 8;
inline constexpr int kMolduraAltura = 32;

// The window manager's frame around Janela once it has drawn one, else the estimate above.
QSize MolduraDaJanela(const QWidget& Janela);

// Gives Janela the size it asks for, or as much of it as the screen it opens on has room for,
// frame included: on a small laptop screen at a large scale, a dialog of the size asked for
// would put its buttons below the screen's edge.
void TamanhoNaTela(QWidget& Janela, QSize Pedido);
