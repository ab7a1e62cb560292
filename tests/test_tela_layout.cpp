// The window's controls as the retail system's window has them (kControles, kCampos): names,
// places, captions, fonts, field lengths, start state and keyboard focus order.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/TelaPrincipal.h"
#include "support/TelaSupport.h"

namespace {

using Layout = TTelaTest;

// Gives w's rectangle in the window's coordinates. A control inside pnlCabecalho has a position
// relative to that panel, so its own geometry could not be compared with the tables. Qt requires
// janela to be an ancestor of w.
QRect NaTela(const QWidget* janela, const QWidget* w)
{
    return QRect(w->mapTo(janela, QPoint(0, 0)), w->size());
}

struct TControle {
    const char* Nome;
    const char* Classe;
    QRect Lugar;  // an empty size: the control sizes itself to its caption
    const char* Texto;
};

const TControle kControles[] = {
    {"pnlCabecalho", "QFrame", {0, 0, 633, 73}, nullptr},
    {"imgLogo", "QLabel", {1, 10, 137, 64}, nullptr},
    {"Label2", "QLabel", {166, 17, 0, 0}, "Ferramenta de Correção de Dados  Ausentes - "},
    {"Label3", "QLabel", {238, 41, 0, 0}, "Detalhes de Produtos"},
    {"imgComp", "QLabel", {503, 1, 132, 71}, nullptr},
    {"chkAtualizaProdutos",
     "QCheckBox",
     {48, 352, 489, 17},
     "Lançar valores informados acima também na tabela de PRODUTOS (Ex.: CST)"},
    {"Label1", "QLabel", {11, 395, 0, 0}, "Caminho do Banco de Dados Orvanta: "},
    {"edtCaminhoBDDestino", "QLineEdit", {11, 409, 516, 21}, ""},
    // The buttons' captions carry their Alt mnemonics (the "&").
    {"btnAbrirOrvanta", "QPushButton", {534, 406, 83, 25}, "&Abrir"},
    {"lblInfo", "QLabel", {8, 448, 0, 0}, ""},
    {"Barra", "QProgressBar", {5, 465, 611, 15}, nullptr},
    {"btnConverter", "QPushButton", {445, 486, 83, 25}, "&Converter"},
    {"btnSair", "QPushButton", {533, 486, 83, 25}, "&Sair"},
};

// One expected field with its label. Coluna is 0 for the left half and 1 for the right; Linha is
// an index into kLinhaY, so it must stay within 0 to 9.
struct TCampoDoc {
    const char* Campo;
    const char* Rotulo;
    const char* Legenda;
    int Coluna;
    int Linha;
    int MaxLength;
};

// Each row yields two places. edtAliqCOFINSEnt, at column 1 and row 0, must stand at x 440 and y
// 90, and its label at x 328 and y 95.
const TCampoDoc kCampos[] = {
    {"edtCST", "lblCST", "CST:", 0, 0, 3},
    {"edtCSOSN", "lblCSOSN", "Cód. CSOSN:", 0, 1, 4},
    {"edtAliqICMS", "lblAliqICMS", "Alíq. ICMS:", 0, 2, 4},
    {"edtBaseICMS", "lblBaseICMS", "Base ICMS:", 0, 3, 4},
    {"edtAliqECF", "lblAliqECF", "Alíq. ECF:", 0, 4, 4},
    {"edtSubstTrib", "lblSubstTrib", "Subst. Trib.:", 0, 5, 1},
    {"edtLucroST", "lblLucroST", "Lucro ST:", 0, 6, 5},
    {"edtAliqISS", "lblAliqISS", "Alíq. ISS:", 0, 7, 4},
    {"edtAliqPISEnt", "lblAliqPISEnt", "Alíq. PIS Ent.:", 0, 8, 4},
    {"edtAliqPISSaida", "lblAliqPISSaida", "Alíq. PIS Saída:", 0, 9, 4},
    {"edtAliqCOFINSEnt", "lblAliqCOFINSEnt", "Alíq. COFINS Ent.:", 1, 0, 4},
    {"edtAliqCOFINSSaida", "lblAliqCOFINSSaida", "Alíq. COFINS Saída:", 1, 1, 4},
    {"edtCSTCOFINSEnt", "lblCSTCOFINSEnt", "CST COFINS Ent.:", 1, 2, 2},
    {"edtSTCOFINSEnt", "lblSTCOFINSEnt", "ST COFINS Ent.:", 1, 3, 2},
    {"edtCSTCOFINSSaida", "lblCSTCOFINSSaida", "CST COFINS Saída:", 1, 4, 2},
    {"edtSTCOFINSSaida", "lblSTCOFINSSaida", "ST COFINS Saída:", 1, 5, 2},
    {"edtCSTPISEnt", "lblCSTPISEnt", "CST PIS Ent.:", 1, 6, 2},
    {"edtSTPISEnt", "lblSTPISEnt", "ST PIS Ent.:", 1, 7, 2},
    {"edtCSTPISSaida", "lblCSTPISSaida", "CST PIS Saída", 1, 8, 2},
    {"edtSTPISSaida", "lblSTPISSaida", "ST PIS Saída:", 1, 9, 2},
};

// Top of each row of fields. The steps are uneven, 25 from the first to the second and 23 from 187
// to 210, so the values are listed and not computed.
const int kLinhaY[] = {90, 115, 139, 163, 187, 210, 234, 258, 282, 306};

// Reads the caption by trying each class in turn; check boxes and push buttons both come under
// QAbstractButton. Another class gives a null QString, which Qt treats as equal to "", so an
// expected "" proves something only for the classes handled here.
QString Texto(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* botao = qobject_cast<const QAbstractButton*>(w))
        return botao->text();
    if (auto* editor = qobject_cast<const QLineEdit*>(w))
        return editor->text();
    return QString();
}

TEST_F(Layout, WindowCaptionSizeAndBorder)
{
    EXPECT_EQ(tela.objectName(), QStringLiteral("FPrincipal"));
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Ferramenta de Correção de Dados Ausentes - Detalhes de Produtos"));
    EXPECT_EQ(tela.size(), QSize(633, 519));
    // Equal limits are what keep the user from resizing the window.
    EXPECT_EQ(tela.minimumSize(), tela.maximumSize());
    EXPECT_FALSE(tela.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(tela.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(tela.font().pixelSize(), 11);
    // This is the family asked for, not the one found, so the check holds on a machine without
    // Tahoma.
    EXPECT_EQ(tela.font().families().value(0), QStringLiteral("Tahoma"));
}

TEST_F(Layout, ControlsStandAtTheirPlacesWithTheirCaptions)
{
    for (const TControle& c : kControles) {
        SCOPED_TRACE(c.Nome);
        auto* w = tela.findChild<QWidget*>(QLatin1String(c.Nome));
        ASSERT_NE(w, nullptr);
        // inherits also accepts a subclass, so a control may be a class derived from the one in
        // the table.
        EXPECT_TRUE(w->inherits(c.Classe));
        const QRect lugar = NaTela(&tela, w);
        EXPECT_EQ(lugar.topLeft(), c.Lugar.topLeft());
        // Rows such as Label2 with {166, 17, 0, 0} have an empty size: their width depends on the
        // font, so only the corner is checked.
        if (!c.Lugar.size().isEmpty()) {
            EXPECT_EQ(lugar.size(), c.Lugar.size());
        }
        if (c.Texto) {
            EXPECT_EQ(Texto(w), QString::fromUtf8(c.Texto));
        }
    }
    // NaTela hides which widget is the parent, so membership in the header is checked separately.
    EXPECT_TRUE(Controle<QLabel>(tela, "imgLogo")->parentWidget() == Controle<QFrame>(tela, "pnlCabecalho"));
    EXPECT_TRUE(Controle<QLabel>(tela, "Label2")->parentWidget() == Controle<QFrame>(tela, "pnlCabecalho"));
    EXPECT_TRUE(Controle<QLabel>(tela, "Label3")->parentWidget() == Controle<QFrame>(tela, "pnlCabecalho"));
    EXPECT_TRUE(Controle<QLabel>(tela, "imgComp")->parentWidget() == Controle<QFrame>(tela, "pnlCabecalho"));
    EXPECT_EQ(Controle<QFrame>(tela, "pnlCabecalho")->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(Controle<QLabel>(tela, "imgLogo")->pixmap().isNull());
    EXPECT_FALSE(Controle<QLabel>(tela, "imgComp")->pixmap().isNull());
}

// The controls this window adds to the retail system's cover none of them.
TEST_F(Layout, TheAddedControlsSitBelowOrBesideTheRetailSystemsOnes)
{
    const struct {
        const char* Nome;
        QRect Lugar;
        const char* Texto;
    } proprios[] = {
        {"chkCopiaSeguranca", {48, 372, 489, 17}, "Fazer cópia de segurança antes de gravar"},
        {"btnHistorico", {357, 486, 83, 25}, "&Histórico"},
        {"btnCancelar", {533, 436, 83, 25}, "Ca&ncelar"},
    };
    for (const auto& p : proprios) {
        SCOPED_TRACE(p.Nome);
        auto* w = tela.findChild<QWidget*>(QLatin1String(p.Nome));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(NaTela(&tela, w), p.Lugar);
        EXPECT_EQ(Texto(w), QString::fromUtf8(p.Texto));
        EXPECT_TRUE(tela.rect().contains(p.Lugar));
        for (const TControle& c : kControles) {
            const QWidget* original = tela.findChild<QWidget*>(QLatin1String(c.Nome));
            if (original->parentWidget() != Controle<QFrame>(tela, "pnlCabecalho")
                && QByteArray(c.Nome) != "pnlCabecalho") {
                EXPECT_FALSE(NaTela(&tela, original).intersects(p.Lugar)) << c.Nome;
            }
        }
    }
}

TEST_F(Layout, FieldsAndLabelsStandInTheirColumnsAndRows)
{
    for (const TCampoDoc& c : kCampos) {
        SCOPED_TRACE(c.Campo);
        auto* campo = tela.findChild<QLineEdit*>(QLatin1String(c.Campo));
        auto* rotulo = tela.findChild<QLabel*>(QLatin1String(c.Rotulo));
        ASSERT_NE(campo, nullptr);
        ASSERT_NE(rotulo, nullptr);
        const int y = kLinhaY[c.Linha];
        // edtSubstTrib takes a single character and is narrower than the other fields.
        const int largura = QByteArray(c.Campo) == "edtSubstTrib" ? 25 : 121;
        EXPECT_EQ(NaTela(&tela, campo), QRect(c.Coluna == 0 ? 160 : 440, y, largura, 21));
        // A label starts 5 pixels below the top of its field.
        EXPECT_EQ(NaTela(&tela, rotulo).topLeft(), QPoint(c.Coluna == 0 ? 56 : 328, y + 5));
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(c.Legenda));
        EXPECT_TRUE(rotulo->font().bold());
        EXPECT_EQ(campo->maxLength(), c.MaxLength);
        EXPECT_TRUE(campo->text().isEmpty());
        EXPECT_TRUE(campo->isEnabled());
        // The caption must fit between its column's start and its field.
        EXPECT_LE(NaTela(&tela, rotulo).right(), (c.Coluna == 0 ? 160 : 440));
    }
}

TEST_F(Layout, FontsAndColours)
{
    for (QLabel* titulo : {Controle<QLabel>(tela, "Label2"), Controle<QLabel>(tela, "Label3")}) {
        EXPECT_TRUE(titulo->font().bold());
        EXPECT_EQ(titulo->font().pixelSize(), 15);
        EXPECT_EQ(titulo->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    }
    for (QWidget* negrito : {static_cast<QWidget*>(Controle<QCheckBox>(tela, "chkAtualizaProdutos")),
                             static_cast<QWidget*>(Controle<QLabel>(tela, "Label1")),
                             static_cast<QWidget*>(Controle<QLabel>(tela, "lblInfo"))})
        EXPECT_TRUE(negrito->font().bold()) << negrito->objectName().toStdString();
    EXPECT_FALSE(Controle<QPushButton>(tela, "btnConverter")->font().bold());
}

TEST_F(Layout, StartState)
{
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnAbrirOrvanta")->isEnabled());
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnSair")->isEnabled());
    EXPECT_TRUE(Controle<QCheckBox>(tela, "chkAtualizaProdutos")->isEnabled());
    EXPECT_FALSE(Controle<QCheckBox>(tela, "chkAtualizaProdutos")->isChecked());
    // The path is shown but can't be typed into; it stays disabled even when the other fields are
    // switched back on.
    EXPECT_FALSE(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->isEnabled());
    EXPECT_EQ(Controle<QProgressBar>(tela, "Barra")->value(), 0);
    EXPECT_FALSE(TTelaPrivada::Banco(tela).Connected());
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
    EXPECT_TRUE(TTelaPrivada::Banco(tela).DatabaseName().isEmpty());
    // Compares addresses: the window's transaction must be the very object that the database uses
    // by default, not a second one in the same state.
    EXPECT_EQ(&TTelaPrivada::Transacao(tela), &TTelaPrivada::Banco(tela).DefaultTransaction());
}

// Each button shows its own glyph, with a distinct picture when disabled.
TEST_F(Layout, ButtonsCarryTwoImageGlyphs)
{
    for (QPushButton* botao : {Controle<QPushButton>(tela, "btnAbrirOrvanta"),
                               Controle<QPushButton>(tela, "btnConverter"), Controle<QPushButton>(tela, "btnSair")}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        const QIcon icone = botao->icon();
        const QImage normal = icone.pixmap(16, QIcon::Normal).toImage();
        const QImage desabilitado = icone.pixmap(16, QIcon::Disabled).toImage();
        EXPECT_FALSE(normal.isNull());
        EXPECT_NE(normal, desabilitado);
    }
    EXPECT_NE(Controle<QPushButton>(tela, "btnAbrirOrvanta")->icon().pixmap(16).toImage(),
              Controle<QPushButton>(tela, "btnSair")->icon().pixmap(16).toImage());
}

TEST_F(Layout, TabMovesThroughTheRetailSystemsOrderThenTheAddedControls)
{
    tela.show();
    QApplication::setActiveWindow(&tela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    ASSERT_EQ(QApplication::focusWidget(), Controle<QPushButton>(tela, "btnAbrirOrvanta"));

    const QStringList esperado = {
        "btnConverter",
        "btnSair",
        "edtCSOSN",
        "edtAliqICMS",
        "edtBaseICMS",
        "edtAliqECF",
        "edtSubstTrib",
        "edtLucroST",
        "edtAliqISS",
        "edtAliqPISEnt",
        "edtAliqPISSaida",
        "edtAliqCOFINSEnt",
        "edtAliqCOFINSSaida",
        "edtCSTCOFINSEnt",
        "edtSTCOFINSEnt",
        "edtCSTCOFINSSaida",
        "edtSTCOFINSSaida",
        "edtCSTPISEnt",
        "edtSTPISEnt",
        "edtCSTPISSaida",
        "edtSTPISSaida",
        "edtCST",
        "chkAtualizaProdutos",
        // The controls this window adds, after the retail system's.
        "chkCopiaSeguranca",
        "btnHistorico",
        "btnSalvarValores",
        "btnCarregarValores",
        "btnAjuda",
        "btnAbrirOrvanta",
    };
    QStringList visitados;
    for (int i = 0; i < esperado.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visitados << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visitados, esperado);
}

TEST_F(Layout, SwitchingButtonsAndFields)
{
    tela.DesabilitaBotoes();
    tela.HabDesabCampos(false);
    EXPECT_FALSE(Controle<QPushButton>(tela, "btnAbrirOrvanta")->isEnabled());
    EXPECT_FALSE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
    EXPECT_FALSE(Controle<QPushButton>(tela, "btnSair")->isEnabled());
    for (const TCampoDoc& c : kCampos)
        EXPECT_FALSE(tela.findChild<QLineEdit*>(QLatin1String(c.Campo))->isEnabled()) << c.Campo;
    // Neither call reaches this check box: it stays enabled while the buttons and the twenty
    // fields are off.
    EXPECT_TRUE(Controle<QCheckBox>(tela, "chkAtualizaProdutos")->isEnabled());

    // Switches everything back on, to show that the two pairs of calls are symmetrical for the
    // same controls.
    tela.HabilitaBotoes();
    tela.HabDesabCampos(true);
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnAbrirOrvanta")->isEnabled());
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
    EXPECT_TRUE(Controle<QPushButton>(tela, "btnSair")->isEnabled());
    for (const TCampoDoc& c : kCampos)
        EXPECT_TRUE(tela.findChild<QLineEdit*>(QLatin1String(c.Campo))->isEnabled()) << c.Campo;
    // HabDesabCampos(true) must not enable the path along with the fields in kCampos.
    EXPECT_FALSE(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->isEnabled());
}

}  // namespace
