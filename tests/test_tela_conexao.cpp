// Opening the database file, the two checks before a run and "Sair", on real database files.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/TelaPrincipal.h"
#include "db/IBQuery.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"
#include "support/TelaSupport.h"
#include "support/TestSupport.h"

namespace {

const QString kCaminhoVazio = QStringLiteral("O caminho do banco de dados está vazio!");
// The trailing blank belongs to the message and takes part in the exact comparison.
const QString kSemConexao = QStringLiteral(
    "Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo selecionado é válido! ");

// Drives the window through real clicks. Files are chosen by queueing answers in dialogo, and
// whatever the window reports is read back from mensagens.
class Conexao : public TTelaTest {
protected:
    Conexao() { tela.show(); }

    void Clica(QPushButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

    // Queues the path and then clicks. Clicking the button without a queued answer is how the
    // tests cancel the dialog.
    void AbreArquivo(const QString& caminho)
    {
        dialogo.Answers.push_back(caminho);
        Clica(Controle<QPushButton>(tela, "btnAbrirOrvanta"));
    }

    // A change inside the window's transaction, to see whether it was rolled back.
    void GravaNaTransacaoDaTela()
    {
        // Nothing is committed here, so the row lives only in the window's open transaction. If it
        // shows up in the database later, that transaction was committed rather than rolled back.
        TIBQuery q(&TTelaPrivada::Banco(tela));
        q.SQL().SetText(QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'TESTE')"));
        q.ExecSQL();
    }

    // Compares kinds and texts in order, and an empty list means that no message may have
    // appeared. The size is asserted first because the loop indexes both lists. A failed ASSERT
    // ends this helper only, and the test goes on.
    void EsperaMensagens(const std::vector<std::pair<TMsgKind, QString>>& esperadas)
    {
        ASSERT_EQ(mensagens.Entries.size(), esperadas.size());
        for (size_t i = 0; i < esperadas.size(); ++i) {
            EXPECT_EQ(mensagens.Entries[i].Kind, esperadas[i].first);
            EXPECT_EQ(mensagens.Entries[i].Text, esperadas[i].second);
        }
    }

    void EsperaBotoesHabilitados()
    {
        EXPECT_TRUE(Controle<QPushButton>(tela, "btnAbrirOrvanta")->isEnabled());
        EXPECT_TRUE(Controle<QPushButton>(tela, "btnConverter")->isEnabled());
        EXPECT_TRUE(Controle<QPushButton>(tela, "btnSair")->isEnabled());
    }
};

// No file was chosen, so the check for an empty path must answer before the one for a connection,
// and the dialog must not open on its own.
TEST_F(Conexao, ConverterRightAfterStartWarnsOfTheEmptyPath)
{
    Clica(Controle<QPushButton>(tela, "btnConverter"));

    EsperaMensagens({{TMsgKind::Warning, kCaminhoVazio}});
    EXPECT_TRUE(dialogo.Calls.empty());
    EsperaBotoesHabilitados();
}

// Nothing remembered and no sample beside the program: the dialog starts at home (see
// test_tela_memoria for the folder it remembers). The window holds no transaction while
// it waits (a snapshot held all afternoon would hold back the store's garbage
// collection): "Converter" starts the run's own.
TEST_F(Conexao, AbrirAsksForAnFbFileAndHoldsNoTransaction)
{
    TTestDatabase banco;
    AbreArquivo(banco.FilePath());

    ASSERT_EQ(dialogo.Calls.size(), 1u);
    EXPECT_EQ(dialogo.Calls[0].Owner, &tela);
    EXPECT_EQ(dialogo.Calls[0].InitialDir, QDir::homePath());
    EXPECT_EQ(dialogo.Calls[0].Description, QStringLiteral("*.FB"));
    EXPECT_EQ(dialogo.Calls[0].Pattern, QStringLiteral("*.FB"));
    EsperaMensagens({});
    EXPECT_EQ(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->text(), banco.FilePath());
    EXPECT_EQ(TTelaPrivada::Banco(tela).DatabaseName(), banco.FilePath());
    EXPECT_TRUE(TTelaPrivada::Banco(tela).Connected());
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
}

// A second "Abrir" shows the dialog first, the open database untouched: cancelled, the
// database stays open with its preview and "Converter" works on it; only a file chosen
// ends the open transaction (rolled back) and the connection.
TEST_F(Conexao, CancelAfterASuccessfulAbrirKeepsTheDatabaseOpen)
{
    TTestDatabase banco, outro;
    outro.Db().Close();
    AbreArquivo(banco.FilePath());
    // No transaction held while the window waits.
    ASSERT_FALSE(TTelaPrivada::Transacao(tela).Active());
    const QString previa = Controle<QLabel>(tela, "lblInfo")->text();

    bool ativaNoDialogo = false;
    bool conectadoNoDialogo = false;
    dialogo.OnExecute = [&] {
        ativaNoDialogo = TTelaPrivada::Transacao(tela).Active();
        conectadoNoDialogo = TTelaPrivada::Banco(tela).Connected();
    };
    Clica(Controle<QPushButton>(tela, "btnAbrirOrvanta"));

    // The dialog starts none either.
    EXPECT_FALSE(ativaNoDialogo);
    EXPECT_TRUE(conectadoNoDialogo);
    EXPECT_EQ(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->text(), banco.FilePath());
    EXPECT_TRUE(TTelaPrivada::Banco(tela).Connected());
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), previa);
    Clica(Controle<QPushButton>(tela, "btnConverter"));
    EsperaMensagens(
        {{TMsgKind::Information, QString::fromUtf8("Correção concluída com sucesso!\nNenhum produto corrigido.")}});
    EsperaBotoesHabilitados();

    // A file chosen: an open transaction (a write started one) is rolled back, then the
    // other database opened, with none held.
    mensagens.Entries.clear();
    GravaNaTransacaoDaTela();
    ASSERT_TRUE(TTelaPrivada::Transacao(tela).Active());
    dialogo.OnExecute = nullptr;
    AbreArquivo(outro.FilePath());
    EXPECT_EQ(banco.Scalar(QStringLiteral("SELECT COUNT(*) FROM GRUPROD")), QStringLiteral("0"));
    EXPECT_EQ(TTelaPrivada::Banco(tela).DatabaseName(), outro.FilePath());
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
    EsperaMensagens({});
}

TEST_F(Conexao, FileThatFailsToConnectShowsTheErrorAndKeepsItsPath)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/NAOEBANCO.FB");
    {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("isto nao e um banco de dados Firebird\n");
    }
    QString erroDaCamada;
    try {
        TIBDatabase db;
        db.SetDatabaseName(caminho);
        db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
        db.Open();
    } catch (const EDatabaseError& e) {
        erroDaCamada = e.Message();
    }
    ASSERT_FALSE(erroDaCamada.isEmpty());

    AbreArquivo(caminho);

    // Told in Portuguese, the layer's own text under the details.
    EsperaMensagens({{TMsgKind::Error, QStringLiteral("O arquivo %1 não pôde ser lido como um banco de dados Firebird: "
                                                      "está vazio, cortado ou não é um banco. Confira se escolheu o "
                                                      "arquivo .FB certo.")
                                           .arg(caminho)}});
    EXPECT_EQ(mensagens.Entries[0].Details, erroDaCamada);
    EXPECT_EQ(Controle<QLineEdit>(tela, "edtCaminhoBDDestino")->text(), caminho);
    EXPECT_EQ(TTelaPrivada::Banco(tela).DatabaseName(), caminho);
    EXPECT_FALSE(TTelaPrivada::Banco(tela).Connected());
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
    EsperaBotoesHabilitados();

    mensagens.Entries.clear();
    Clica(Controle<QPushButton>(tela, "btnConverter"));
    EsperaMensagens({{TMsgKind::Warning, kSemConexao}});
}

TEST_F(Conexao, SairRollsBackTheOpenTransactionAndClosesTheWindow)
{
    TTestDatabase banco;
    AbreArquivo(banco.FilePath());
    GravaNaTransacaoDaTela();

    Clica(Controle<QPushButton>(tela, "btnSair"));

    EXPECT_FALSE(tela.isVisible());
    // Read together with the count below: the transaction has ended, and the inserted row did not
    // survive it.
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
    EXPECT_EQ(banco.Scalar(QStringLiteral("SELECT COUNT(*) FROM GRUPROD")), QStringLiteral("0"));
    EsperaMensagens({});
}

// There is neither a transaction nor a connection here, and leaving must not complain about that.
TEST_F(Conexao, SairWithoutAFileJustCloses)
{
    Clica(Controle<QPushButton>(tela, "btnSair"));

    EXPECT_FALSE(tela.isVisible());
    EsperaMensagens({});
}

// What the window looks like each time the run lets pending messages through; it asks
// to be called for every product.
class TSondaDaExecucao : public IMessagePump {
public:
    struct TFoto {
        bool BotaoHabilitado;  // any of the three
        bool CampoHabilitado;  // any of the twenty
        bool ChkHabilitado;
        QString Info;
        int Maximo;
    };

    explicit TSondaDaExecucao(TFPrincipal& tela) : FTela(tela) {}

    void ProcessMessages() override
    {
        bool campo = false;
        for (QLineEdit* e : FTela.findChildren<QLineEdit*>())
            if (e != Controle<QLineEdit>(FTela, "edtCaminhoBDDestino"))
                campo = campo || e->isEnabled();
        Fotos.push_back({Controle<QPushButton>(FTela, "btnAbrirOrvanta")->isEnabled()
                             || Controle<QPushButton>(FTela, "btnConverter")->isEnabled()
                             || Controle<QPushButton>(FTela, "btnSair")->isEnabled(),
                         campo, Controle<QCheckBox>(FTela, "chkAtualizaProdutos")->isEnabled(),
                         Controle<QLabel>(FTela, "lblInfo")->text(),
                         Controle<QProgressBar>(FTela, "Barra")->maximum()});
    }

    int IntervalMs() const override { return 0; }

    std::vector<TFoto> Fotos;

private:
    // Not owned: the window must outlive the probe. Here it belongs to the fixture, while the
    // probe is a local of the test.
    TFPrincipal& FTela;
    // Declared last, so it is built once the members above are ready for a call and is destroyed
    // before them.
    const TUiInstallation FInstallation{*this};
};

class Converter : public Conexao {
protected:
    Converter() { FormatSettings() = BrazilianFormatSettings(); }

    void ProdutosSemDetalhe(const QStringList& codigos)
    {
        for (const QString& codigo : codigos)
            banco.Exec(
                QStringLiteral("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('%1', 'PRODUTO %1')").arg(codigo));
    }

    void EsperaTudoHabilitado()
    {
        EsperaBotoesHabilitados();
        for (QLineEdit* e : tela.findChildren<QLineEdit*>())
            EXPECT_EQ(e->isEnabled(), e != Controle<QLineEdit>(tela, "edtCaminhoBDDestino"))
                << e->objectName().toStdString();
        EXPECT_TRUE(Controle<QCheckBox>(tela, "chkAtualizaProdutos")->isEnabled());
    }

    // After a run the gauge is at 0 with maximum 0, drawn as an empty bar.
    void EsperaBarraZerada()
    {
        EXPECT_EQ(Controle<QProgressBar>(tela, "Barra")->value(), 0);
        // QProgressBar shows a moving busy indicator when minimum and maximum are both 0, so the
        // control's own maximum has to stay above its minimum to look empty.
        EXPECT_GT(Controle<QProgressBar>(tela, "Barra")->maximum(), Controle<QProgressBar>(tela, "Barra")->minimum());
    }

    // Members are built before the constructor's body, so the guard exists before the body changes
    // the global settings.
    TFormatSettingsGuard formato;
    TTestDatabase banco;
};

TEST_F(Converter, SuccessfulRunFreezesTheControlsAndGivesThemBack)
{
    ProdutosSemDetalhe({"000001", "000002"});
    banco.Exec(QStringLiteral("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000003', 'COMPLETO')"));
    banco.Exec(QStringLiteral("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) VALUES ('000003', '0500')"));
    AbreArquivo(banco.FilePath());
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtCSOSN"), "0102");
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtAliqPISEnt"), "1,65");
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtAliqICMS"), "7,5");
    QTest::mouseClick(Controle<QCheckBox>(tela, "chkAtualizaProdutos"), Qt::LeftButton);
    ASSERT_TRUE(Controle<QCheckBox>(tela, "chkAtualizaProdutos")->isChecked());

    TSondaDaExecucao sonda(tela);
    Clica(Controle<QPushButton>(tela, "btnConverter"));

    EsperaMensagens(
        {{TMsgKind::Information, QStringLiteral("Correção concluída com sucesso!\n2 produtos corrigidos.")}});
    ASSERT_EQ(sonda.Fotos.size(), 3u);
    for (size_t i = 0; i < sonda.Fotos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(sonda.Fotos[i].BotaoHabilitado);
        EXPECT_FALSE(sonda.Fotos[i].CampoHabilitado);
        EXPECT_TRUE(sonda.Fotos[i].ChkHabilitado);
        EXPECT_EQ(sonda.Fotos[i].Info, QStringLiteral("Corrigindo Produtos - Registro %1 de 3").arg(i + 1));
        EXPECT_EQ(sonda.Fotos[i].Maximo, 3);
    }
    EsperaTudoHabilitado();
    EXPECT_TRUE(Controle<QCheckBox>(tela, "chkAtualizaProdutos")->isChecked());
    // The line says what the run did and what is left, counted again.
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(),
              QStringLiteral("2 produtos corrigidos. Produtos sem detalhe: 0 de 3."));
    EsperaBarraZerada();
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());

    // The typed values reached the new rows, the ticked box the product rows.
    EXPECT_EQ(banco.Scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTODETALHE WHERE CODCSOSN = '0102' "
                                          "AND ALIQPISENT = 1.65")),
              QStringLiteral("2"));
    EXPECT_EQ(banco.Scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE ALIQICMSREG00 = 7.5")),
              QStringLiteral("2"));
}

TEST_F(Converter, FailedRunShowsWhyAndGivesTheControlsBack)
{
    ProdutosSemDetalhe({"000001"});
    // A value the checks before the run let through, refused by the database during it.
    banco.Exec(QStringLiteral("CREATE EXCEPTION RECUSADO 'produto recusado'"));
    banco.Exec(QStringLiteral("CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
                              "IF (NEW.ALIQPISENT = 1.5) THEN EXCEPTION RECUSADO; END"));
    AbreArquivo(banco.FilePath());
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtAliqPISEnt"), "1,5");

    Clica(Controle<QPushButton>(tela, "btnConverter"));

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(mensagens.Entries[0].Text.startsWith(QStringLiteral("Ocorreu um erro durante a correção dos dados! "
                                                                    "Motivo: ")))
        << mensagens.Entries[0].Text;
    EXPECT_TRUE(mensagens.Entries[0].Text.contains(QStringLiteral("produto recusado"))) << mensagens.Entries[0].Text;
    EsperaTudoHabilitado();
    // The progress is gone: the line says that nothing was written.
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(),
              QStringLiteral("A correção falhou: nada foi gravado. Produtos sem detalhe: 1 de 1."));
    EsperaBarraZerada();
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
    EXPECT_EQ(banco.Scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTODETALHE")), QStringLiteral("0"));
}

// The first run ends the transaction "Abrir" started, the second starts its own, and
// "Sair" then finds none to roll back.
TEST_F(Converter, TwoRunsInARowThenSair)
{
    ProdutosSemDetalhe({"000001"});
    AbreArquivo(banco.FilePath());
    Clica(Controle<QPushButton>(tela, "btnConverter"));
    ProdutosSemDetalhe({"000002"});
    Clica(Controle<QPushButton>(tela, "btnConverter"));

    const QString sucesso = QStringLiteral("Correção concluída com sucesso!\n1 produto corrigido.");
    EsperaMensagens({{TMsgKind::Information, sucesso}, {TMsgKind::Information, sucesso}});
    EXPECT_EQ(banco.Scalar(QStringLiteral("SELECT COUNT(*) FROM PRODUTODETALHE")), QStringLiteral("2"));

    Clica(Controle<QPushButton>(tela, "btnSair"));
    EXPECT_FALSE(tela.isVisible());
    EXPECT_FALSE(TTelaPrivada::Transacao(tela).Active());
    EXPECT_EQ(mensagens.Entries.size(), 2u);
}

}  // namespace
