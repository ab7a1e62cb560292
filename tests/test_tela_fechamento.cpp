// The close box during a run: the run is never cut short; the window closes, and the
// program ends, once the run has returned, after its outcome box.

#include <QCheckBox>
#include <QCloseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "runtime/FormatSettings.h"
#include "support/TelaSupport.h"

namespace {

// Each box with whether the window was still shown when it came up.
class TCaixasComJanela : public IMessageBox {
public:
    struct TCaixa {
        TMsgKind Kind;
        QString Text;
        bool JanelaVisivel;
    };
    explicit TCaixasComJanela(const QWidget& janela) : FJanela(janela) { SetMessageBoxes(this); }
    ~TCaixasComJanela() override { SetMessageBoxes(nullptr); }
    void Show(TMsgKind kind, const QString& text) override { Caixas.push_back({kind, text, FJanela.isVisible()}); }
    std::vector<TCaixa> Caixas;

private:
    const QWidget& FJanela;
};

struct TCaso {
    const char* Nome;
    bool SomenteLeitura;   // the database refuses the run's writes: it fails and rolls back
};

void PrintTo(const TCaso& c, std::ostream* os)
{
    *os << c.Nome;
}

class Fechamento : public TTelaTest, public ::testing::WithParamInterface<TCaso> {
protected:
    Fechamento()
    {
        FormatSettings() = BrazilianFormatSettings();
        tela.show();
    }
    TFormatSettingsGuard formatos;
};

} // namespace

TEST_P(Fechamento, TheWindowStaysUntilTheRunHasReturnedThenCloses)
{
    const TCaso& c = GetParam();
    TTestDatabase t;
    QStringList codigos;
    for (int i = 1; i <= 50; ++i)
        codigos << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    t.SeedProducts(codigos);
    t.Db().Close();
    if (c.SomenteLeitura)
        ASSERT_EQ(QProcess::execute("gfix", {"-user", "SYSDBA", "-mode", "read_only", t.FilePath()}), 0);
    dialogo.Answers.push_back(t.ConnectionString());
    QTest::mouseClick(tela.btnAbrirOrvanta, Qt::LeftButton);
    ASSERT_TRUE(mensagens.Entries.empty());

    TCaixasComJanela caixas(tela);
    bool pedidoAceito = true;
    bool fechouDurante = true;
    QObject::connect(tela.Barra, &QProgressBar::valueChanged, &tela, [&](int posicao) {
        if (posicao != 1)
            return;
        // What the close box sends: the window system's close request to the window.
        QCloseEvent pedido;
        QCoreApplication::sendEvent(tela.windowHandle(), &pedido);
        pedidoAceito = pedido.isAccepted();
        fechouDurante = !tela.isVisible();
    });
    tela.chkAtualizaProdutos->setChecked(true);
    QTimer::singleShot(0, &tela, [&] { QTest::mouseClick(tela.btnConverter, Qt::LeftButton); });
    QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(99); });

    // The event loop ends by itself when the last window has closed: the program ends.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(pedidoAceito);
    EXPECT_FALSE(fechouDurante);
    ASSERT_EQ(caixas.Caixas.size(), 1u);
    EXPECT_EQ(caixas.Caixas[0].Kind, c.SomenteLeitura ? TMsgKind::Error : TMsgKind::Information)
        << caixas.Caixas[0].Text;
    EXPECT_TRUE(caixas.Caixas[0].JanelaVisivel);
    EXPECT_FALSE(tela.isVisible());
    const char* escritos = c.SomenteLeitura ? "0" : "50";
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), escritos);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 <> '000'"), escritos);
}

INSTANTIATE_TEST_SUITE_P(Casos, Fechamento,
                         ::testing::Values(TCaso{"RunCommits", false}, TCaso{"RunFailsAndRollsBack", true}),
                         [](const ::testing::TestParamInfo<TCaso>& info) { return std::string(info.param.Nome); });
