/*
 * Adapts Qt widgets and message boxes to the interfaces the run talks to. The gauge and the label
 * each keep the newest value themselves and hand the drawing to a TValorAdiado, whose callback
 * copies that value to the widget, at once or later. Their getters therefore answer from the kept
 * value while a drawing is pending. The message boxes are modal and return only once closed.
 */
#include "app/QtAdapters.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

TQtGauge::TQtGauge(QProgressBar& bar)
    : FBar(bar), FMax(bar.maximum()), FPosicao(bar.value()), FValor([this] { FBar.setValue(FPosicao); })
{
}

int TQtGauge::Position() const
{
    // While a drawing waits, the bar still shows an older step. Otherwise the bar itself is asked,
    // so a value set on it directly is seen too.
    return FValor.Pendente() ? FPosicao : FBar.value();
}

void TQtGauge::SetPosition(int value)
{
    // The platform's gauge clamps; QProgressBar would ignore an out-of-range value.
    const int anterior = Position();
    // The position before the change is read above, because this line overwrites it. With a
    // maximum of 100, 130 becomes 100 and -5 becomes 0.
    FPosicao = qBound(0, value, FMax);
    FValor.Novo(FPosicao < anterior || FPosicao == 0 || FPosicao == FMax);
}

void TQtGauge::SetMax(int value)
{
    FMax = qMax(0, value);
    // Worked out before setRange, which resets the bar when its value falls outside the new range;
    // the callback then puts the position back.
    FPosicao = qMin(Position(), FMax);
    // A maximum of 0 gives the bar the range 0 to 1, while FMax stays 0 for callers.
    FBar.setRange(0, qMax(1, FMax));
    FValor.Novo(true);
}

TQtLabel::TQtLabel(QLabel& label) : FLabel(label), FValor([this] { Mostra(); }) {}

void TQtLabel::Mostra()
{
    // A text wider than the label (a backup's progress with two long paths) is cut in its
    // middle, where the paths' folders are, and read whole in its tooltip.
    FMostrado = FLabel.fontMetrics().elidedText(FTexto, Qt::ElideMiddle, FLabel.width());
    FLabel.setText(FMostrado);
    // An empty tooltip removes the one left by an earlier, longer text.
    FLabel.setToolTip(FMostrado == FTexto ? QString() : FTexto);
}

QString TQtLabel::Caption() const
{
    if (FValor.Pendente())
        return FTexto;
    // The label's own text, unless it is the one this adapter cut.
    return FLabel.text() == FMostrado ? FTexto : FLabel.text();
}

void TQtLabel::SetCaption(const QString& text)
{
    // Must come before FTexto changes: with a drawing pending, Caption() returns FTexto and would
    // report the new text as the old one.
    const bool primeiro = Caption().isEmpty();
    FTexto = text;
    FValor.Novo(primeiro || text.isEmpty());
}

namespace {

// Sets both the icon and the title from the kind, replacing the values the caller started with.
void Feitio(TMsgKind kind, QMessageBox::Icon& icon, QString& title)
{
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
}

}  // namespace

void TQtMessageBoxes::Show(TMsgKind kind, const QString& text)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    Feitio(kind, icon, title);
    QMessageBox box(icon, title, text, QMessageBox::Ok, FOwner);
    box.exec();
}

void TQtMessageBoxes::ShowDetailed(TMsgKind kind, const QString& text, const QString& details)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    Feitio(kind, icon, title);
    QMessageBox box(icon, title, text, QMessageBox::Ok, FOwner);
    box.setDetailedText(details);
    box.exec();
}

bool TQtMessageBoxes::Ask(TMsgKind kind, const QString& text, const QString& confirm, const QString& cancel)
{
    QMessageBox::Icon icon = QMessageBox::Question;
    QString title;
    Feitio(kind, icon, title);
    QMessageBox box(icon, title, text, QMessageBox::NoButton, FOwner);
    QPushButton* sim = box.addButton(confirm, QMessageBox::AcceptRole);
    QPushButton* nao = box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(sim);
    // Escape or closing the box counts as the cancel button, so both give false.
    box.setEscapeButton(nao);
    box.exec();
    return box.clickedButton() == sim;
}

bool TQtMessageBoxes::Pergunta(const TPergunta& pergunta)
{
    QMessageBox box(QMessageBox::Question, pergunta.Titulo, pergunta.Texto, QMessageBox::NoButton, FOwner);
    QPushButton* sim = box.addButton(pergunta.Confirma, QMessageBox::AcceptRole);
    QPushButton* nao = box.addButton(pergunta.Cancela, QMessageBox::RejectRole);
    // The question decides which button Enter presses, so a risky one can default to cancelling;
    // Ask() always defaults to confirming.
    box.setDefaultButton(pergunta.ConfirmaPorPadrao ? sim : nao);
    box.setEscapeButton(nao);
    box.exec();
    return box.clickedButton() == sim;
}

void TQtMessagePump::ProcessMessages()
{
    // Only the window's thread has the window's messages.
    if (QThread::currentThread() == qApp->thread())
        QCoreApplication::processEvents();
}
