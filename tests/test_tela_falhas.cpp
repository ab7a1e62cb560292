/*
 * Drives the window through runs that cannot succeed: the server dies during or before the run,
 * another transaction changes a row, or the file is read-only. Semeia fills the tables,
 * AbreArquivo queues the dialog's answer and opens the database, and a click on "btnConverter"
 * starts the run. Message boxes collect in mensagens, where each test reads the kind, the text and
 * the details. Afterwards the tests query the tables to see that the failed run left nothing
 * behind. Texts that a box repeats in full or begins with are the two constants at the top.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/FormatSettings.h"
#include "support/PrivateServer.h"
#include "support/TelaSupport.h"

namespace {

// Compared for equality with a box's whole text, so the space at the end counts.
const QString kSemConexao = QStringLiteral(
    "Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo selecionado é válido! ");
// Only the start of the box's text; the reason follows it, so tests match it with startsWith.
const QString kErroNaCorrecao = QStringLiteral("Ocorreu um erro durante a correção dos dados! Motivo: ");

// Products 1..n; the even ones already have their detail row.
void Semeia(const TTestDatabase& t, int n)
{
    // LPAD makes six-digit codes, so I = 3 becomes '000003'. Half of an even n gets a detail row:
    // 10000 products give 5000 rows, which is the count expected back after a rollback.
    t.Exec(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO PRODUTO (CODPROD, DESCRICAO, CODTRIBUT00) VALUES (LPAD(:I, 6, '0'), 'P', '000'); "
                       "IF (MOD(I, 2) = 0) THEN INSERT INTO PRODUTODETALHE (CODPROD) VALUES (LPAD(:I, 6, '0')); "
                       "I = I + 1; END END")
            .arg(n));
}

// The window's pump, asked after every product: the bar then takes each value in turn.
class TBombaDeCadaProduto : public IMessagePump {
public:
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    int IntervalMs() const override { return 0; }
};

// Fixture that shows the window with Brazilian number formats and the server's password already
// set, so a test begins at the file dialog.
class Falhas : public TTelaTest {
protected:
    Falhas()
    {
        FormatSettings() = BrazilianFormatSettings();
        TTelaPrivada::Banco(tela).SetPassword(SenhaFixa(ServerPassword()));
        tela.show();
    }
    void Clica(QPushButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }
    void AbreArquivo(const QString& caminho)
    {
        // The answer has to be queued before the click, because the click is what opens the
        // dialog.
        dialogo.Answers.push_back(caminho);
        Clica(Controle<QPushButton>(tela, "btnAbrirOrvanta"));
    }
    void EsperaControlesDeVolta()
    {
        EXPECT_TRUE(Controle<QPushButton>(tela, "btnAbrirOrvanta")->isEnabled());
        EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
        EXPECT_TRUE(Controle<QPushButton>(tela, "btnSair")->isEnabled());
        EXPECT_TRUE(Controle<QLineEdit>(tela, "edtCSOSN")->isEnabled());
    }
    // Gives an empty string when no box came up, so it can be streamed into a failure message
    // without indexing an empty list.
    QString UltimaMensagem() const { return mensagens.Entries.empty() ? QString() : mensagens.Entries.back().Text; }

    // As a member it is constructed before the constructor's body replaces the global format
    // settings, and it lives as long as the fixture.
    TFormatSettingsGuard formatos;
};

}  // namespace

TEST_F(Falhas, ServerKilledInTheMiddleOfARunLeavesNothingOfIt)
{
    TPrivateServer servidor;
    TTestDatabase t(TTestDatabase::Access::Server, 1, QStringLiteral("localhost/%1").arg(servidor.Port()));
    Semeia(t, 10000);
    AbreArquivo(t.ConnectionString());
    ASSERT_TRUE(mensagens.Entries.empty()) << UltimaMensagem();
    // Well past the first batch of writes, so some of the run has reached the server.
    TBombaDeCadaProduto bomba;
    // Declared after bomba, so it is destroyed first and the pump it was given outlives it.
    const TUiInstallation cadaProduto(bomba);
    QObject::connect(Controle<QProgressBar>(tela, "Barra"), &QProgressBar::valueChanged, [&](int v) {
        // An exact comparison: it fires because the pump lets the bar stop at each value, 9000
        // among them, with 1000 products still to go.
        if (v == 9000)
            servidor.Kill();
    });
    Controle<QCheckBox>(tela, "chkAtualizaProdutos")->setChecked(true);
    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(UltimaMensagem().startsWith(kErroNaCorrecao)) << UltimaMensagem();
    // The text must go more than ten characters beyond the fixed prefix, so an empty reason fails
    // here.
    EXPECT_GT(UltimaMensagem().size(), kErroNaCorrecao.size() + 10) << UltimaMensagem();
    // Told in Portuguese, the client library's words under the details.
    EXPECT_TRUE(UltimaMensagem().contains(QString::fromUtf8("caiu no meio do trabalho"))) << UltimaMensagem();
    EXPECT_TRUE(mensagens.Entries[0].Details.contains("Error reading data from the connection"))
        << mensagens.Entries[0].Details;
    EsperaControlesDeVolta();

    servidor.Start();
    // The 5000 rows are those Semeia gave the even products; a larger count would mean that part
    // of the run had been committed.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "5000");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 <> '000'"), "0");

    // The server is up again, but the window has not reopened the database, so the lost connection
    // is reported as a warning before a run starts.
    Clica(Controle<QPushButton>(tela, "btnConverter"));
    ASSERT_EQ(mensagens.Entries.size(), 2u);
    EXPECT_EQ(mensagens.Entries[1].Kind, TMsgKind::Warning);
    EXPECT_EQ(mensagens.Entries[1].Text, kSemConexao);
}

TEST_F(Falhas, ConnectionLostBetweenAbrirAndConverterWarns)
{
    TPrivateServer servidor;
    TTestDatabase t(TTestDatabase::Access::Server, 1, QStringLiteral("localhost/%1").arg(servidor.Port()));
    Semeia(t, 10);
    AbreArquivo(t.ConnectionString());
    // Killed between the two clicks, with no run going: the outcome is the connection warning and
    // not the error of an interrupted run.
    servidor.Kill();
    Clica(Controle<QPushButton>(tela, "btnConverter"));
    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(mensagens.Entries[0].Text, kSemConexao);
    EsperaControlesDeVolta();
}

TEST_F(Falhas, ARowChangedByAnotherCommittedTransactionEndsTheRunWithTheServersConflict)
{
    TTestDatabase t;
    Semeia(t, 5);
    AbreArquivo(t.ConnectionString());
    auto outra = t.Connect();
    TIBQuery bloqueio(outra.get());
    bloqueio.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'MUDADO' WHERE CODPROD = '000003'");
    // Left uncommitted, so this transaction holds the lock on product 000003 when the run reaches
    // it.
    bloqueio.ExecSQL();
    // The run waits on the locked row; the other program then commits its change.
    std::thread confirma([&] {
        // The commit comes from a second thread because the click below does not return until the
        // run has ended. The pause gives the run time to reach the locked row.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        outra->DefaultTransaction().Commit();
    });
    Controle<QCheckBox>(tela, "chkAtualizaProdutos")->setChecked(true);
    Clica(Controle<QPushButton>(tela, "btnConverter"));
    // Joined before the first ASSERT, which may return from the test: destroying a thread that is
    // still joinable ends the process.
    confirma.join();

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(UltimaMensagem().startsWith(kErroNaCorrecao)) << UltimaMensagem();
    EXPECT_TRUE(UltimaMensagem().contains("foi alterado por outro programa")) << UltimaMensagem();
    // The server's own words stay one click away, under the box's details.
    EXPECT_TRUE(mensagens.Entries[0].Details.contains("update conflicts with concurrent update"))
        << mensagens.Entries[0].Details;
    // Of the five products, 000002 and 000004 had their detail row from the start, so 2 means that
    // the run's own inserts were rolled back.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "2");
    EXPECT_EQ(t.Row("SELECT DESCRICAO, CODTRIBUT00 FROM PRODUTO WHERE CODPROD = '000003'"), "MUDADO|000");
    EsperaControlesDeVolta();
}

// Said in Portuguese with what to do, at "Abrir" and again at "Converter", before the run.
TEST_F(Falhas, AReadOnlyDatabaseGivesAClearErrorAndNothingIsWritten)
{
    TTestDatabase t;
    Semeia(t, 6);
    // gfix needs the database to itself to change its mode, so the test's connection is closed
    // first.
    t.Db().Close();
    ASSERT_EQ(QProcess::execute("gfix", {"-user", "SYSDBA", "-mode", "read_only", t.FilePath()}), 0);
    AbreArquivo(t.ConnectionString());
    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_FALSE(mensagens.Entries.empty());
    // Opening already produces a message, so the number of boxes is not fixed here; the last one
    // belongs to "Converter".
    const TMessageRecorder::TEntry& erro = mensagens.Entries.back();
    EXPECT_EQ(erro.Kind, TMsgKind::Warning);
    EXPECT_TRUE(erro.Text.contains("somente para leitura")) << erro.Text;
    EXPECT_TRUE(erro.Text.contains("gfix -mode read_write")) << erro.Text;
    EsperaControlesDeVolta();
    // Products 000002, 000004 and 000006 were seeded with a detail row, which gives 3.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
}
