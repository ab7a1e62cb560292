#include "app/QtAdapters.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

TQtGauge::TQtGauge(QProgressBar& bar) : FBar(bar), FMax(bar.maximum())
{
}

int TQtGauge::Position() const
{
    return FBar.value();
}

void TQtGauge::SetPosition(int value)
{
    // The platform's gauge clamps; QProgressBar would ignore an out-of-range value.
    FBar.setValue(qBound(0, value, FMax));
}

void TQtGauge::SetMax(int value)
{
    FMax = qMax(0, value);
    const int position = qMin(FBar.value(), FMax);
    FBar.setRange(0, qMax(1, FMax));
    FBar.setValue(position);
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
