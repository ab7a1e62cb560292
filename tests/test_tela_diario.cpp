// The window's runs go to the journal, and the window says nothing new about it.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "journal/Diario.h"
#include "runtime/FormatSettings.h"
#include "support/TelaSupport.h"

namespace {

// Drives the window from opening a database to pressing the convert button, with the journal set
// to a folder of the test's choice. The constructor seeds three products, one of them with its
// detail row, and shows the window; each test then calls SetDiario before Converte, so the run
// finds its journal configured. One test reads the run back through a separate TDiario, the other
// gives a journal path that cannot work and expects an error and an unchanged table.
class TelaDiario : public TTelaTest {
protected:
    TelaDiario()
    {
        FormatSettings() = BrazilianFormatSettings();
        t.SeedProducts({"000001", "000002", "000003"}, {"000002"});
        // The seeding connection is closed before the window opens the same database.
        t.Db().Close();
        tela.show();
    }
    void Converte()
    {
        // The answer is queued before the click, because the click is what asks the file dialog
        // for a path.
        dialogo.Answers.push_back(t.ConnectionString());
        QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
        QTest::keyClicks(Controle<QLineEdit>(tela, "edtCST"), "60");
        QTest::keyClicks(Controle<QLineEdit>(tela, "edtAliqICMS"), "7,5");
        Controle<QCheckBox>(tela, "chkAtualizaProdutos")->setChecked(true);
        QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);
    }

    TFormatSettingsGuard formatos;
    QTemporaryDir pasta;
    TTestDatabase t;
};

TEST_F(TelaDiario, ARunThroughConverterIsJournalledAndOnlyItsOutcomeIsShown)
{
    tela.SetDiario({true, pasta.path()});

    Converte();

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), QString::fromUtf8("Correção concluída com sucesso!"));
    TDiario diario(pasta.path());
    const std::vector<TExecucao> execucoes = diario.Execucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    EXPECT_EQ(execucoes[0].Estado, TEstadoExecucao::Confirmada);
    EXPECT_EQ(execucoes[0].Banco, t.ConnectionString());
    // Three products less the one that already had its detail row leaves two.
    EXPECT_EQ(execucoes[0].Detalhes, 2);
    EXPECT_EQ(execucoes[0].Produtos, 2);
    // The journal keeps the parameter as typed, decimal comma included.
    EXPECT_EQ(diario.Parametros(execucoes[0].Id).Values("ALIQICMS"), "7,5");
    EXPECT_EQ(diario.ProdutosDaExecucao(execucoes[0].Id), 2);
}

TEST_F(TelaDiario, AJournalThatCannotBeOpenedStopsTheRunWithItsReason)
{
    // An ordinary file stands where the journal's folder should be, so nothing can be created
    // beneath it.
    QFile ocupado(pasta.path() + "/arquivo");
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    tela.SetDiario({true, ocupado.fileName()});

    Converte();

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(mensagens.Entries[0].Text.contains(QString::fromUtf8("diário de correções")))
        << mensagens.Entries[0].Text;
    // One row is the seeded one, so the run added none.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
}

}  // namespace
