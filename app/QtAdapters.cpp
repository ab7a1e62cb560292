#include "app/QtAdapters.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

TQtGauge::TQtGauge(QProgressBar& bar) : FBar(bar), FMax(bar.maximum()), FPosition(bar.value())
{
}

int TQtGauge::Pixel(int value) const
{
    return FMax > 0 ? int(qint64(value) * FBar.width() / FMax) : 0;
}

void TQtGauge::SetPosition(int value)
{
    // The platform's gauge clamps; QProgressBar would ignore an out-of-range value.
    const int position = qBound(0, value, FMax);
    const int shown = FBar.value();
    FPosition = position;
    // A run moves the gauge product by product, and the bar asks its style at every new
    // value whether to repaint, which would cost more than the product: it gets the
    // positions that move it by a pixel of its width, and both ends.
    if (position == 0 || position == FMax || Pixel(position) != Pixel(shown))
        FBar.setValue(position);
}

void TQtGauge::SetMax(int value)
{
    FMax = qMax(0, value);
    FPosition = qMin(FPosition, FMax);
    FBar.setRange(0, qMax(1, FMax));
    FBar.setValue(FPosition);
}

QString TQtLabel::Caption() const
{
    return FLabel.text();
}

void TQtLabel::SetCaption(const QString& text)
{
    FLabel.setText(text);
}

void TQtMessageBoxes::Show(TMsgKind kind, const QString& text)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    switch (kind) {
    case TMsgKind::Warning:
        icon = QMessageBox::Warning;
        title = QStringLiteral("Aviso");
        break;
    case TMsgKind::Information:
        icon = QMessageBox::Information;
        title = QStringLiteral("Informação");
        break;
    case TMsgKind::Error:
        icon = QMessageBox::Critical;
        title = QStringLiteral("Erro");
        break;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, FOwner);
    box.exec();
}

void TQtMessagePump::ProcessMessages()
{
    QCoreApplication::processEvents();
}
