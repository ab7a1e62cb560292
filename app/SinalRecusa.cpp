#include "app/SinalRecusa.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace {

void Marca(QWidget& campo, bool marcado)
{
    campo.setProperty("recusado", marcado);
    // A style sheet reads a dynamic property only when the widget is polished again.
    campo.style()->unpolish(&campo);
    campo.style()->polish(&campo);
    campo.update();
}

}  // namespace

void SinalizaRecusa(QWidget& Campo)
{
    QApplication::beep();
    // One timer per field, started again by each refusal: the mark goes a while after the last.
    auto* timer = Campo.findChild<QTimer*>(QStringLiteral("tmrRecusa"), Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(&Campo);
        timer->setObjectName(QStringLiteral("tmrRecusa"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &Campo, [&Campo] { Marca(Campo, false); });
    }
    Marca(Campo, true);
    timer->start(kDuracaoSinalRecusa);
}
