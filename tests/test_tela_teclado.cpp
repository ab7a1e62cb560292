// The window by keyboard alone: Enter presses the focused button, each button has an Alt
// mnemonic of its own, and Escape closes every box and dialog.

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/QtAdapters.h"
#include "app/TelaAjuda.h"
#include "app/TelaConfiguracoes.h"
#include "app/TelaHistorico.h"
#include "support/TelaSupport.h"

namespace {

using Teclado = TTelaTest;

// Compared whole in the tests below: it is the message a press of btnConverter gives while no
// database has been opened.
const QString kCaminhoVazio = QStringLiteral("O caminho do banco de dados está vazio!");
// Only the beginning of the message, so it is matched with startsWith; the text after it is left
// unchecked.
const QString kDiarioDesligado = QStringLiteral("O diário de correções está desligado");

// The letter after the "&" of a caption; none without one.
QChar Mnemonico(const QString& texto)
{
    // "&Abrir" gives 'A' and "Ca&ncelar" gives 'N'. A caption without "&", or with it as the last
    // character, gives a null QChar, which callers test with isNull(). Upper case makes "&a" and
    // "&A" count as the same key.
    const int i = texto.indexOf(QLatin1Char('&'));
    return i >= 0 && i + 1 < texto.size() ? texto.at(i + 1).toUpper() : QChar();
}

// Presses Escape in the modal box or dialog that comes up next; whether one came.
class TEscapeNoModal {
public:
    // Create it just before the call that blocks: exec() runs an event loop of its own, and the
    // timer fires inside that loop, looking every 10 ms until a modal widget is active.
    TEscapeNoModal()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stopped before the key is sent, so one object presses Escape at most once and a
                // second modal is left alone.
                FTimer.stop();
                // Tells that a modal was found, not that Escape closed it; the closing is proved
                // by the blocking call returning at all.
                Veio = true;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        FTimer.start(10);
    }
    bool Veio = false;

private:
    // A member, so polling and its captured `this` end with the object, even when no modal ever
    // came.
    QTimer FTimer;
};

}  // namespace

TEST_F(Teclado, EnterAndTheKeypadsEnterPressTheFocusedButton)
{
    tela.show();
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
        // Emptied on each pass, so the counts of 1 and then 2 below hold for both keys.
        mensagens.Entries.clear();
        Controle<QPushButton>(tela, "btnConverter")->setFocus();
        QTest::keyClick(Controle<QPushButton>(tela, "btnConverter"), tecla);
        ASSERT_EQ(mensagens.Entries.size(), 1u) << tecla;
        EXPECT_EQ(mensagens.Entries[0].Text, kCaminhoVazio);

        Controle<QPushButton>(tela, "btnHistorico")->setFocus();
        QTest::keyClick(Controle<QPushButton>(tela, "btnHistorico"), tecla);
        ASSERT_EQ(mensagens.Entries.size(), 2u);
        EXPECT_TRUE(mensagens.Entries[1].Text.startsWith(kDiarioDesligado)) << mensagens.Entries[1].Text.toStdString();
    }
}

TEST_F(Teclado, EveryButtonAndCheckBoxHasAMnemonicOfItsOwnAndAltPressesIt)
{
    QSet<QChar> letras;
    for (const QAbstractButton* botao : tela.findChildren<QAbstractButton*>()) {
        const QChar letra = Mnemonico(botao->text());
        // Push buttons must have a letter. Other buttons may go without, but a letter they do have
        // must still be unique.
        if (qobject_cast<const QPushButton*>(botao)) {
            EXPECT_FALSE(letra.isNull()) << botao->objectName().toStdString();
        }
        if (letra.isNull())
            continue;
        EXPECT_FALSE(letras.contains(letra))
            << botao->objectName().toStdString() << " repeats Alt+" << letra.toLatin1();
        letras.insert(letra);
    }
    // Runs once the set of button letters is complete. A label may not take a button's letter; two
    // labels sharing one are not checked against each other.
    for (const QLabel* rotulo : tela.findChildren<QLabel*>()) {
        const QChar letra = Mnemonico(rotulo->text());
        EXPECT_TRUE(letra.isNull() || !letras.contains(letra)) << rotulo->objectName().toStdString();
    }
    EXPECT_EQ(Mnemonico(Controle<QPushButton>(tela, "btnAbrirOrvanta")->text()), QLatin1Char('A'));
    EXPECT_EQ(Mnemonico(Controle<QPushButton>(tela, "btnConverter")->text()), QLatin1Char('C'));
    EXPECT_EQ(Mnemonico(Controle<QPushButton>(tela, "btnSair")->text()), QLatin1Char('S'));
    // btnConverter already holds C, hence the N.
    EXPECT_EQ(Mnemonico(Controle<QPushButton>(tela, "btnCancelar")->text()), QLatin1Char('N'));

    tela.show();
    QApplication::setActiveWindow(&tela);
    // Qt matches shortcuts against the active window, so the Alt presses below need the activation
    // to have finished.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    // A mnemonic presses its button the way a click does, a moment later.
    QTest::keyClick(tela.focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mensagens.Entries.size() == 1; }));
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Text, kCaminhoVazio);
    // No answer is queued in dialogo, so the number of calls is what shows that Alt+A reached the
    // button.
    QTest::keyClick(tela.focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogo.Calls.size() == 1; }));
    // Last, because it hides the window that the other presses need.
    QTest::keyClick(tela.focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tela.isVisible(); }));
}

// Escape outside any work does nothing to the window: it is not a way to close it.
TEST_F(Teclado, EscapeWithNothingRunningLeavesTheWindowAsItIs)
{
    tela.show();
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_TRUE(tela.isVisible());
    EXPECT_TRUE(mensagens.Entries.empty());
}

TEST_F(Teclado, EscapeClosesTheBoxesAndEveryDialog)
{
    tela.show();
    // Real message boxes instead of the recorder, so that there is a modal widget to receive
    // Escape.
    TQtMessageBoxes caixas(&tela);
    {
        const TEscapeNoModal escape;
        caixas.Show(TMsgKind::Information, QStringLiteral("Uma caixa."));
        EXPECT_TRUE(escape.Veio);
    }
    {
        const TEscapeNoModal escape;
        // Escape is the answer that does nothing.
        EXPECT_FALSE(caixas.Ask(TMsgKind::Warning, QStringLiteral("Uma pergunta?"), QStringLiteral("Sim"),
                                QStringLiteral("Não")));
        EXPECT_TRUE(escape.Veio);
    }
    // Outlives both dialogs that are given paths inside it.
    QTemporaryDir pasta;
    {
        TFHistorico historico({true, pasta.path()}, {TConnectionSettings{}, QString()}, QString(), dialogo, &tela);
        const TEscapeNoModal escape;
        // If Escape did not close the dialog, this call would not return and the test would hang
        // here instead of failing.
        historico.exec();
        EXPECT_TRUE(escape.Veio);
        EXPECT_FALSE(historico.isVisible());
    }
    {
        // Escape is the window's Cancelar.
        TFConfiguracoes configuracoes(pasta.filePath(QStringLiteral("configuracoes.ini")), &tela);
        const TEscapeNoModal escape;
        EXPECT_EQ(configuracoes.exec(), QDialog::Rejected);
        EXPECT_TRUE(escape.Veio);
    }
    {
        TFAjuda ajuda(QString(), &tela);
        const TEscapeNoModal escape;
        ajuda.exec();
        EXPECT_TRUE(escape.Veio);
        EXPECT_FALSE(ajuda.isVisible());
    }
}
