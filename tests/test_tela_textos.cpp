// The window's texts: counts with thousands separators, and a status text too wide for its
// label cut to fit, whole in its tooltip.

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include "app/QtAdapters.h"
#include "app/Resources.h"
#include "support/TelaSupport.h"

namespace {

class Textos : public TTelaTest {
protected:
    Textos() { tela.show(); }
};

TEST_F(Textos, ThePreviewCountsWithThousandsSeparators)
{
    TTestDatabase t;
    t.Exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1500) DO BEGIN "
           "INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES (LPAD(:I, 6, '0'), '000'); "
           "IF (I > 1200) THEN INSERT INTO PRODUTODETALHE (CODPROD) VALUES (LPAD(:I, 6, '0')); I = I + 1; END END");
    t.Db().Close();
    dialogo.Answers.push_back(t.ConnectionString());
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), QStringLiteral("Produtos sem detalhe: 1.200 de 1.500"));
    TTelaPrivada::Transacao(tela).SetActive(false);
    TTelaPrivada::Banco(tela).Close();
}

// A backup's progress with two long paths: cut in its middle to the label's width, read
// whole in the tooltip, and given whole to whoever asks the label.
TEST_F(Textos, AStatusTextWiderThanTheLabelIsCutToFitAndWholeInItsTooltip)
{
    QLabel* rotulo = Controle<QLabel>(tela, "lblInfo");
    TQtLabel adaptador(*rotulo);
    const QString pasta = QStringLiteral("/srv/lojas/matriz/%1/bancos/orvanta/producao").arg(QString(40, 'x'));
    const QString longo =
        QString::fromUtf8("Cópia de segurança de %1/LOJA.FB em %1/LOJA-20270103-1243.fbk: 45%").arg(pasta);
    adaptador.SetCaption(longo);
    QApplication::processEvents();
    EXPECT_LE(rotulo->fontMetrics().horizontalAdvance(rotulo->text()), rotulo->width());
    EXPECT_TRUE(rotulo->text().startsWith(QString::fromUtf8("Cópia de segurança de /srv/")))
        << rotulo->text().toStdString();
    EXPECT_TRUE(rotulo->text().endsWith(QStringLiteral(".fbk: 45%"))) << rotulo->text().toStdString();
    EXPECT_TRUE(rotulo->text().contains(QChar(0x2026))) << rotulo->text().toStdString();
    EXPECT_EQ(rotulo->toolTip(), longo);
    EXPECT_EQ(adaptador.Caption(), longo);

    // A text that fits is shown as it is, without a tooltip.
    adaptador.SetCaption(QString());
    adaptador.SetCaption(QStringLiteral("Corrigindo Produtos - Registro 50.000 de 100.000"));
    QApplication::processEvents();
    EXPECT_EQ(rotulo->text(), QStringLiteral("Corrigindo Produtos - Registro 50.000 de 100.000"));
    EXPECT_TRUE(rotulo->toolTip().isEmpty());
}

}  // namespace

namespace {

// Every caption of the window in the window's face (condensed, as the places were made
// for): a control that took another, wider one would cut its caption.
TEST_F(Textos, EveryCaptionIsInTheWindowsFace)
{
    // Under the program's style sheet, as it runs: fonts then pass down differently.
    qApp->setStyleSheet(TurquoiseGrayStyleSheet());
    struct TSemEstilo {
        ~TSemEstilo() { qApp->setStyleSheet(QString()); }
    } semEstilo;
    TFPrincipal tela{TConnectionSettings{}, dialogo};
    tela.show();
    const QString face = QFontInfo(tela.font()).family();
    for (QWidget* controle : tela.findChildren<QWidget*>()) {
        auto* rotulo = qobject_cast<QLabel*>(controle);
        // The header's pictures hold no text.
        if (!qobject_cast<QAbstractButton*>(controle) && !(rotulo && rotulo->pixmap().isNull()))
            continue;
        SCOPED_TRACE(controle->objectName().toStdString());
        EXPECT_EQ(QFontInfo(controle->font()).family(), face);
    }
    // And the value-set buttons' captions fit them.
    for (const char* nome : {"btnSalvarValores", "btnCarregarValores", "btnAjuda"}) {
        auto* botao = Controle<QPushButton>(tela, nome);
        const QString texto = botao->text().remove('&');
        EXPECT_LT(botao->fontMetrics().horizontalAdvance(texto), botao->width() - 6) << nome;
    }
}

}  // namespace
