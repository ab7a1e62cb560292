// Opening the database file, the two checks before a run and "Sair", on real database files.

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/TelaPrincipal.h"
#include "db/IBQuery.h"
#include "runtime/Errors.h"
#include "support/TelaSupport.h"
#include "support/TestSupport.h"

namespace {

const QString kCaminhoVazio = QStringLiteral("O caminho do banco de dados está vazio!");
const QString kSemConexao = QStringLiteral(
    "Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo selecionado é válido! ");

class Conexao : public TTelaTest {
protected:
    Conexao() { tela.show(); }

    void Clica(QPushButton* botao) { QTest::mouseClick(botao, Qt::LeftButton); }

    void AbreArquivo(const QString& caminho)
    {
        dialogo.Answers.push_back(caminho);
        Clica(tela.btnAbrirOrvanta);
    }

    // A change inside the window's transaction, to see whether it was rolled back.
    void GravaNaTransacaoDaTela()
    {
        TIBQuery q(&tela.ibdOrvanta);
        q.SQL().SetText(QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES ('001', 'TESTE')"));
        q.ExecSQL();
    }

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
        EXPECT_TRUE(tela.btnAbrirOrvanta->isEnabled());
        EXPECT_TRUE(tela.btnConverter->isEnabled());
        EXPECT_TRUE(tela.btnSair->isEnabled());
    }
};

TEST_F(Conexao, ConverterRightAfterStartWarnsOfTheEmptyPath)
{
    Clica(tela.btnConverter);

    EsperaMensagens({{TMsgKind::Warning, kCaminhoVazio}});
    EXPECT_TRUE(dialogo.Calls.empty());
    EsperaBotoesHabilitados();
}

TEST_F(Conexao, AbrirAsksForAnFbFileInTheProgramsFolderAndStartsTheTransaction)
{
    TTestDatabase banco;
    AbreArquivo(banco.FilePath());

    ASSERT_EQ(dialogo.Calls.size(), 1u);
    EXPECT_EQ(dialogo.Calls[0].Owner, &tela);
    EXPECT_EQ(dialogo.Calls[0].InitialDir, QCoreApplication::applicationDirPath());
    EXPECT_EQ(dialogo.Calls[0].Description, QStringLiteral("*.FB"));
    EXPECT_EQ(dialogo.Calls[0].Pattern, QStringLiteral("*.FB"));
    EsperaMensagens({});
    EXPECT_EQ(tela.edtCaminhoBDDestino->text(), banco.FilePath());
    EXPECT_EQ(tela.ibdOrvanta.DatabaseName(), banco.FilePath());
    EXPECT_TRUE(tela.ibdOrvanta.Connected());
    EXPECT_TRUE(tela.ibtTransacaoOrvanta.Active());
}

// A second "Abrir" ends the open transaction and the connection before the dialog shows;
// cancelling keeps the old path, so "Converter" then warns of the connection.
TEST_F(Conexao, CancelAfterASuccessfulAbrirKeepsThePathButNotTheConnection)
{
    TTestDatabase banco;
    AbreArquivo(banco.FilePath());
    ASSERT_TRUE(tela.ibtTransacaoOrvanta.Active());
    GravaNaTransacaoDaTela();

    bool ativaNoDialogo = true;
    bool conectadoNoDialogo = true;
    dialogo.OnExecute = [&] {
        ativaNoDialogo = tela.ibtTransacaoOrvanta.Active();
        conectadoNoDialogo = tela.ibdOrvanta.Connected();
    };
    Clica(tela.btnAbrirOrvanta);

    EXPECT_FALSE(ativaNoDialogo);
    EXPECT_FALSE(conectadoNoDialogo);
    EXPECT_EQ(banco.Scalar(QStringLiteral("SELECT COUNT(*) FROM GRUPROD")), QStringLiteral("0"));
    EXPECT_EQ(tela.edtCaminhoBDDestino->text(), banco.FilePath());
    EXPECT_FALSE(tela.ibdOrvanta.Connected());

    Clica(tela.btnConverter);
    EsperaMensagens({{TMsgKind::Warning, kSemConexao}});
    EsperaBotoesHabilitados();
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

    EsperaMensagens({{TMsgKind::Error, erroDaCamada}});
    EXPECT_EQ(tela.edtCaminhoBDDestino->text(), caminho);
    EXPECT_EQ(tela.ibdOrvanta.DatabaseName(), caminho);
    EXPECT_FALSE(tela.ibdOrvanta.Connected());
    EXPECT_FALSE(tela.ibtTransacaoOrvanta.Active());
    EsperaBotoesHabilitados();

    mensagens.Entries.clear();
    Clica(tela.btnConverter);
    EsperaMensagens({{TMsgKind::Warning, kSemConexao}});
}

TEST_F(Conexao, SairRollsBackTheOpenTransactionAndClosesTheWindow)
{
    TTestDatabase banco;
    AbreArquivo(banco.FilePath());
    GravaNaTransacaoDaTela();

    Clica(tela.btnSair);

    EXPECT_FALSE(tela.isVisible());
    EXPECT_FALSE(tela.ibtTransacaoOrvanta.Active());
    EXPECT_EQ(banco.Scalar(QStringLiteral("SELECT COUNT(*) FROM GRUPROD")), QStringLiteral("0"));
    EsperaMensagens({});
}

TEST_F(Conexao, SairWithoutAFileJustCloses)
{
    Clica(tela.btnSair);

    EXPECT_FALSE(tela.isVisible());
    EsperaMensagens({});
}

}  // namespace
