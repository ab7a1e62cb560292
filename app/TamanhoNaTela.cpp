/*
 * Limits a window's requested size to its screen's free area, less the window frame.
 */
#include "app/TamanhoNaTela.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

QSize MolduraDaJanela(const QWidget& Janela)
{
    const QSize moldura = Janela.frameGeometry().size() - Janela.size();
    if (!Janela.isVisible() || moldura.isEmpty())
        return QSize(kMolduraLargura, kMolduraAltura);
    return moldura;
}

void TamanhoNaTela(QWidget& Janela, QSize Pedido)
{
    // With 1280x720 available and the estimated 8x32 frame, a request is held to 1272x688.
    if (const QScreen* tela = Janela.screen())
        Pedido = Pedido.boundedTo(tela->availableGeometry().size() - MolduraDaJanela(Janela));
    Janela.resize(Pedido);
}
