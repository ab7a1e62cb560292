// The close box during a run asks whether to cancel and leave: yes stops the run, which
// writes nothing, and the window closes, and the program ends, after the outcome box; no
// lets the run go on to its end, and the window stays.

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/QtAdapters.h"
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
    TCaixasComJanela(const QWidget& janela, bool sai) : FJanela(janela), FSai(sai) {}
    void Show(TMsgKind kind, const QString& text) override { Caixas.push_back({kind, text, FJanela.isVisible()}); }
    // The confirmation before the run is answered "Gravar".
    bool Pergunta(const TPergunta&) override { return true; }
    bool Ask(TMsgKind kind, const QString& text, const QString&, const QString&) override
    {
        Show(kind, text);
        return FSai;
    }
    std::vector<TCaixa> Caixas;

private:
    const QWidget& FJanela;
    bool FSai;
};

// Uses the close box as the run starts, the way a user would: the request reaches the
// window through the event loop, which the run keeps turning. Notes whether the run was
// still going when the window got it.
class TUsaFechamento : public QObject {
public:
    explicit TUsaFechamento(TFPrincipal& tela) : FTela(tela)
    {
        Controle<QPushButton>(tela, "btnConverter")->installEventFilter(this);
        tela.windowHandle()->installEventFilter(this);
    }
    bool Recebido = false;
    bool DuranteExecucao = false;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == Controle<QPushButton>(FTela, "btnConverter") && evento->type() == QEvent::EnabledChange
            && !Controle<QPushButton>(FTela, "btnConverter")->isEnabled() && !FPedido) {
            FPedido = true;
            QCoreApplication::postEvent(FTela.windowHandle(), new QCloseEvent);
        }
        if (objeto == FTela.windowHandle() && evento->type() == QEvent::Close && !Recebido) {
            Recebido = true;
            DuranteExecucao = !Controle<QPushButton>(FTela, "btnConverter")->isEnabled();
        }
        return false;
    }

private:
    TFPrincipal& FTela;
    bool FPedido = false;
};

struct TCaso {
    const char* Nome;
    bool Recusa;  // the database refuses the run's last write: it fails and rolls back
    bool Sai;     // the answer to "cancel and leave?"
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

}  // namespace

TEST_P(Fechamento, TheCloseBoxAsksThenCancelsAndLeavesOrLetsTheRunEnd)
{
    const TCaso& c = GetParam();
    TTestDatabase t;
    QStringList codigos;
    for (int i = 1; i <= 50; ++i)
        codigos << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    t.SeedProducts(codigos);
    if (c.Recusa) {
        t.Exec("CREATE EXCEPTION RECUSADO 'produto 000050 recusado'");
        t.Exec("CREATE TRIGGER RECUSA_50 FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
               "IF (NEW.CODPROD = '000050') THEN EXCEPTION RECUSADO; END");
    }
    t.Db().Close();
    dialogo.Answers.push_back(t.ConnectionString());
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    ASSERT_TRUE(mensagens.Entries.empty());

    // The window's own pump: the run lets the event loop turn as it goes.
    TCaixasComJanela caixas(tela, c.Sai);
    TQtMessagePump bomba;
    const TUiInstallation ui(caixas, bomba);
    const TUsaFechamento fechamento(tela);
    Controle<QCheckBox>(tela, "chkAtualizaProdutos")->setChecked(true);
    QTimer::singleShot(0, &tela, [&] {
        QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
        // Staying, the window has the last word.
        if (!c.Sai)
            QCoreApplication::exit(7);
    });
    QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(99); });

    // Leaving, the event loop ends by itself when the last window has closed.
    EXPECT_EQ(QApplication::exec(), c.Sai ? 0 : 7);
    EXPECT_TRUE(fechamento.Recebido);
    EXPECT_TRUE(fechamento.DuranteExecucao);
    ASSERT_EQ(caixas.Caixas.size(), 2u);
    EXPECT_EQ(caixas.Caixas[0].Kind, TMsgKind::Warning);
    EXPECT_TRUE(caixas.Caixas[0].Text.contains(QStringLiteral("Cancelar o trabalho e sair?"))) << caixas.Caixas[0].Text;
    const TMsgKind fim = c.Sai ? TMsgKind::Warning : c.Recusa ? TMsgKind::Error : TMsgKind::Information;
    EXPECT_EQ(caixas.Caixas[1].Kind, fim) << caixas.Caixas[1].Text;
    if (c.Sai) {
        EXPECT_EQ(caixas.Caixas[1].Text, QStringLiteral("Correção cancelada: nada foi gravado."));
    }
    EXPECT_TRUE(caixas.Caixas[1].JanelaVisivel);
    EXPECT_EQ(tela.isVisible(), !c.Sai);
    const char* escritos = c.Recusa || c.Sai ? "0" : "50";
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), escritos);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 <> '000'"), escritos);
}

INSTANTIATE_TEST_SUITE_P(Casos, Fechamento,
                         ::testing::Values(TCaso{"RunCommitsWhenTheUserStays", false, false},
                                           TCaso{"RunFailsAndRollsBackWhenTheUserStays", true, false},
                                           TCaso{"RunIsCancelledWhenTheUserLeaves", false, true}),
                         [](const ::testing::TestParamInfo<TCaso>& info) { return std::string(info.param.Nome); });
