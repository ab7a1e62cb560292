// "Abrir" through the real file dialog: a database typed as servidor:caminho in its name
// field is opened through the server, a file path through the embedded engine, and a
// drive letter stays a file name.

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <list>

#include "app/FileDialog.h"
#include "app/TelaPrincipal.h"
#include "db/IBQuery.h"
#include "support/TelaSupport.h"
#include "support/TestSupport.h"

namespace {

using Access = TTestDatabase::Access;

enum class TAceite { Enter, BotaoAbrir };
// PeloServidor expects a TCP connection, Embutido one without a network protocol, and Recusado a
// warning from the dialog and no connection at all.
enum class TResultado { PeloServidor, Embutido, Recusado };

struct TDigitado {
    const char* Caso;
    const char* Texto;    // %1 is the database file's path, %2 the server's port, %3 its host part (ServerHost())
    bool NaPastaDoBanco;  // the dialog is first turned to the database's folder
    TAceite Aceite;
    TResultado Resultado;
};

const TDigitado kDigitados[] = {
    {"ServerWithEnter", "%3:%1", false, TAceite::Enter, TResultado::PeloServidor},
    {"ServerAndPortWithTheOpenButton", "localhost/%2:%1", false, TAceite::BotaoAbrir, TResultado::PeloServidor},
    {"FileInTheFolderShownWithEnter", "ORVANTA.FB", true, TAceite::Enter, TResultado::Embutido},
    {"FileInTheFolderShownWithTheOpenButton", "ORVANTA.FB", true, TAceite::BotaoAbrir, TResultado::Embutido},
    {"DriveLetterIsNoServer", "C:\\Orvanta\\ORVANTA.FB", false, TAceite::Enter, TResultado::Recusado},
};

// GoogleTest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const TDigitado& digitado, std::ostream* os)
{
    *os << digitado.Caso;
}

class Servidor : public ::testing::TestWithParam<TDigitado> {
protected:
    // The confirmation before the run is answered "Gravar".
    Servidor() { mensagens.ConfirmaPerguntas = true; }

    // Calls `responde` with the modal widget of class W as soon as one is shown: the code
    // under test is then waiting in its exec(), as it would for a person.
    template <class W>
    QTimer& AoAparecer(std::function<void(W&)> responde)
    {
        // A list keeps its elements in place, so the captured reference stays valid when a second
        // watcher is added from inside the first one's answer.
        QTimer& vigia = vigias.emplace_back();
        QObject::connect(&vigia, &QTimer::timeout, [&vigia, responde] {
            if (auto* modal = qobject_cast<W*>(QApplication::activeModalWidget())) {
                // Stopped before answering, because the answer may run an event loop of its own,
                // in which this timer would fire again.
                vigia.stop();
                responde(*modal);
            }
        });
        vigia.start(10);
        return vigia;
    }

    // Asks over the window's own connection, so the answer tells how that connection was made; a
    // null protocol means the embedded engine.
    QString ProtocoloDaConexao()
    {
        TIBQuery q(&TTelaPrivada::Banco(tela));
        q.SQL().SetText(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') FROM RDB$DATABASE"));
        q.Open();
        return q.Fields(0).IsNull() ? QStringLiteral("(embedded)") : q.Fields(0).AsString();
    }

    TTestApplication application;
    TMessageRecorder mensagens;
    TQtFileDialog dialogo;
    TFPrincipal tela{TConnectionSettings{ServerUser(), SenhaFixa(ServerPassword())}, dialogo};
    std::list<QTimer> vigias;
};

TEST_P(Servidor, AbrirTakesWhatIsTypedInTheDialogsNameField)
{
    const TDigitado& c = GetParam();
    const bool peloServidor = c.Resultado == TResultado::PeloServidor;
    const Access via = peloServidor ? Access::Server : Access::Embedded;
    NEEDS_LOCAL_SERVER(via);
    TTestDatabase banco(via);
    banco.SeedProducts({"000001", "000002"});
    const QString digitado = QString::fromUtf8(c.Texto)
                                 .replace(QStringLiteral("%1"), banco.FilePath())
                                 .replace(QStringLiteral("%2"), QString::number(ServerPort()))
                                 .replace(QStringLiteral("%3"), ServerHost());
    const QString escolhido = c.NaPastaDoBanco ? QDir::toNativeSeparators(banco.FilePath()) : digitado;
    tela.show();

    bool abrirHabilitado = false;
    bool arquivoNaoEncontrado = false;
    AoAparecer<QFileDialog>([&](QFileDialog& dialogoAberto) {
        auto* nome = dialogoAberto.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* botoes = dialogoAberto.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(nome, nullptr);
        ASSERT_NE(botoes, nullptr);
        if (c.NaPastaDoBanco)
            dialogoAberto.setDirectory(QFileInfo(banco.FilePath()).absolutePath());
        QTest::keyClicks(nome, digitado);
        QPushButton* abrir = botoes->button(QDialogButtonBox::Open);
        abrirHabilitado = abrir->isEnabled();
        // Qt's own refusal of a name, a box over the dialog: acknowledged, and the user
        // then gives up.
        QTimer& caixa = AoAparecer<QMessageBox>([&](QMessageBox& aviso) {
            arquivoNaoEncontrado = aviso.icon() == QMessageBox::Warning;
            aviso.reject();
        });
        if (c.Aceite == TAceite::Enter)
            QTest::keyClick(nome, Qt::Key_Return);
        else
            QTest::mouseClick(abrir, Qt::LeftButton);
        caixa.stop();
        if (dialogoAberto.isVisible())
            dialogoAberto.reject();
    });
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);

    EXPECT_TRUE(mensagens.Entries.empty()) << mensagens.Entries.front().Text;
    EXPECT_EQ(arquivoNaoEncontrado, c.Resultado == TResultado::Recusado);
    if (c.Resultado == TResultado::Recusado) {
        EXPECT_FALSE(abrirHabilitado);
        EXPECT_EQ(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->text(), QString());
        EXPECT_FALSE(TTelaPrivada::Banco(tela).Connected());
        return;
    }
    EXPECT_TRUE(abrirHabilitado);
    EXPECT_EQ(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->text(), escolhido);
    EXPECT_EQ(TTelaPrivada::Banco(tela).DatabaseName(), escolhido);
    ASSERT_TRUE(TTelaPrivada::Banco(tela).Connected());
    // Nothing held while the window waits: "Converter" starts its own.
    ASSERT_FALSE(TTelaPrivada::Transacao(tela).Active());
    if (peloServidor)
        EXPECT_TRUE(ProtocoloDaConexao().startsWith(QStringLiteral("TCP"))) << ProtocoloDaConexao();
    else
        EXPECT_EQ(ProtocoloDaConexao(), QStringLiteral("(embedded)"));

    // The run goes the same way.
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), QStringLiteral("Correção concluída com sucesso!"));
    EXPECT_EQ(banco.Scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTODETALHE")), QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Digitados, Servidor, ::testing::ValuesIn(kDigitados),
                         [](const ::testing::TestParamInfo<TDigitado>& info) { return info.param.Caso; });

}  // namespace
