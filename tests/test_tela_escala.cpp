// The window on small laptop screens at the scale their users set (1.5x on 1366x768,
// 1.25x on 1280x720): it fits the screen, every button stands inside it, and Tab reaches
// every control in sight; so do the dialogs it opens. Qt's offscreen platform takes the screen's size from a file.

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "app/TelaAjuda.h"
#include "app/TelaConfiguracoes.h"
#include "app/TelaHistorico.h"
#include "support/TelaSupport.h"

namespace {

// Shows the main window and three of its dialogs on simulated screens and checks their geometry.
// TAmbiente describes the screen in a file and sets the scale through the environment, which Qt
// reads when the application object is created, so it must come first. NaTela puts widgets into
// global coordinates, so they compare directly with the screen's free area and the scroll area's
// viewport. The first test also walks the Tab chain and compares its length with a count of
// focusable widgets.
struct TTela {
    const char* Nome;
    const char* Escala;
    // In pixels before scaling: 1366 at 1.5 gives the window a screen 911 units wide.
    int Largura;
    int Altura;
};

void PrintTo(const TTela& t, std::ostream* os)
{
    *os << t.Nome;
}

// The platform's screen and scale, set before the application object reads them.
class TAmbiente {
public:
    explicit TAmbiente(const TTela& tela)
    {
        // Plain 96 dpi and a ratio of 1 leave QT_SCALE_FACTOR as the sole source of scaling.
        QJsonObject tela0{{"name", "laptop"},
                          {"x", 0},
                          {"y", 0},
                          {"width", tela.Largura},
                          {"height", tela.Altura},
                          {"logicalDpi", 96},
                          {"logicalBaseDpi", 96},
                          {"dpr", 1}};
        const QString arquivo = FPasta.filePath(QStringLiteral("telas.json"));
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{tela0}}}).toJson());
        // Closed here so the contents are on disk before the application object reads them.
        f.close();
        // Kept for the destructor, because later tests in the same process share the environment.
        FPlataforma = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + arquivo.toLocal8Bit());
        qputenv("QT_SCALE_FACTOR", tela.Escala);
    }
    ~TAmbiente()
    {
        qputenv("QT_QPA_PLATFORM", FPlataforma);
        qunsetenv("QT_SCALE_FACTOR");
    }

private:
    // Holds the screen file, so it has to live as long as the application that is pointed at it.
    QTemporaryDir FPasta;
    QByteArray FPlataforma;
};

// The widget's rectangle in global coordinates, without any window frame.
QRect NaTela(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Member order is the set-up order: the environment, then the application, then the window.
// Destruction runs backwards, so the environment is restored after the application has gone.
class Escala : public ::testing::TestWithParam<TTela> {
protected:
    TAmbiente ambiente{GetParam()};
    TTestApplication application;
    TFileDialogRecorder dialogo;
    TMessageRecorder mensagens;
    TFPrincipal tela{TConnectionSettings{}, dialogo};
};

}  // namespace

TEST_P(Escala, TheWindowFitsTheScreenAndEveryControlCanBeReached)
{
    const TTela& t = GetParam();
    tela.show();
    const QScreen* tela0 = tela.screen();
    ASSERT_NE(tela0, nullptr);
    // The platform took the screen and the scale: the screen's room in the window's units.
    ASSERT_EQ(tela0->geometry().width(), qRound(t.Largura / QByteArray(t.Escala).toDouble()));
    const QRect livre = tela0->availableGeometry();
    EXPECT_TRUE(livre.contains(tela.frameGeometry())) << tela.frameGeometry().height() << " > " << livre.height();

    const QWidget* pagina = Controle<QScrollArea>(tela, "scrConteudo")->viewport();
    // Buttons must lie within this rectangle as the window opens, before any scrolling.
    const QRect vista = NaTela(pagina);
    for (const QPushButton* botao : tela.findChildren<QPushButton*>()) {
        SCOPED_TRACE(botao->objectName().toStdString());
        EXPECT_TRUE(livre.contains(NaTela(botao)));
        EXPECT_TRUE(vista.contains(NaTela(botao)));
    }

    // Tab goes round every control that takes the focus, each one brought into sight.
    Controle<QPushButton>(tela, "btnAbrirOrvanta")->setFocus();
    QStringList vistos;
    // The walk ends when a name comes round again; 40 merely bounds it. Names serve as identity,
    // so two focusable controls sharing one would end it early and fail the count.
    for (int i = 0; i < 40; ++i) {
        QWidget* foco = tela.focusWidget();
        ASSERT_NE(foco, nullptr);
        if (vistos.contains(foco->objectName()))
            break;
        vistos << foco->objectName();
        // Measured after the focus has moved, so a control further down passes only if the page
        // scrolled to it.
        EXPECT_TRUE(NaTela(pagina).contains(NaTela(foco))) << foco->objectName().toStdString();
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    EXPECT_TRUE(vistos.contains(QStringLiteral("edtCSOSN")));
    EXPECT_TRUE(vistos.contains(QStringLiteral("chkCopiaSeguranca")));
    // Counted apart from the walk: widgets that accept Tab, are enabled and are visible within the
    // window. One that Tab skips makes the two totals differ.
    int focaveis = 0;
    for (const QWidget* w : tela.findChildren<QWidget*>())
        focaveis += (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&tela);
    EXPECT_EQ(vistos.size(), focaveis) << vistos.join(' ').toStdString();
}

TEST_P(Escala, EachDialogFitsTheScreenWithEveryButtonInSight)
{
    QTemporaryDir pasta;
    const QString guia = pasta.filePath(QStringLiteral("guia.md"));
    QFile texto(guia);
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    // A minimal guide, so the help dialog has a real document to open.
    texto.write("# Guia\n");
    texto.close();
    const QString configuracoes = pasta.filePath(QStringLiteral("corrige-detalhes.ini"));
    tela.show();

    TFAjuda ajuda(guia, &tela);
    TFHistorico historico({true, pasta.path()}, {TConnectionSettings{}, QString()}, QString(), dialogo, &tela);
    TFConfiguracoes ajustes(configuracoes, &tela);
    // Shown with show() rather than exec(), which would block, and hidden again so that one dialog
    // is up at a time.
    for (QDialog* janela : std::initializer_list<QDialog*>{&ajuda, &historico, &ajustes}) {
        SCOPED_TRACE(janela->objectName().toStdString());
        janela->show();
        const QRect livre = janela->screen()->availableGeometry();
        EXPECT_TRUE(livre.contains(janela->frameGeometry()))
            << janela->frameGeometry().width() << "x" << janela->frameGeometry().height() << " in " << livre.width()
            << "x" << livre.height();
        for (const QPushButton* botao : janela->findChildren<QPushButton*>())
            EXPECT_TRUE(livre.contains(NaTela(botao))) << botao->objectName().toStdString();
        janela->hide();
    }
}

// The doubled scale is the tightest case, leaving 683 by 384 units.
INSTANTIATE_TEST_SUITE_P(Telas, Escala,
                         ::testing::Values(TTela{"OneAndAHalfOn1366x768", "1.5", 1366, 768},
                                           TTela{"OneAndAQuarterOn1280x720", "1.25", 1280, 720},
                                           TTela{"DoubleOn1366x768", "2", 1366, 768}),
                         [](const ::testing::TestParamInfo<TTela>& info) { return std::string(info.param.Nome); });
