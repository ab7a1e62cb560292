// The status line after "Abrir": what "Converter" will do, from the counts of count.

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "runtime/FormatSettings.h"
#include "support/TelaSupport.h"

namespace {

struct TCaso {
    const char* Nome;
    QStringList Produtos;
    QStringList Completos;
    const char* Previa;
    int Inseridas;       // detail rows "Converter" then inserts
    const char* Depois;  // the status line after the run: what it did, then counted again
};

class Previa : public TTelaTest, public ::testing::WithParamInterface<TCaso> {
protected:
    // Members are built before this body runs, so formatos already exists when the global settings
    // are replaced.
    Previa() { FormatSettings() = BrazilianFormatSettings(); }
    TFormatSettingsGuard formatos;
};

TEST_P(Previa, AbrirTellsHowManyProductsLackTheirDetailAndConverterDoesThat)
{
    const TCaso& c = GetParam();
    TTestDatabase t;
    if (!c.Produtos.isEmpty())
        t.SeedProducts(c.Produtos, c.Completos);
    t.Db().Close();
    const int antes = t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE").toInt();
    tela.show();

    dialogo.Answers.push_back(t.ConnectionString());
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);

    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), QString::fromUtf8(c.Previa));
    EXPECT_TRUE(mensagens.Entries.empty());

    QTest::keyClicks(Controle<QLineEdit>(tela, "edtCSOSN"), "102");
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(PrimeiraLinha(mensagens.Entries[0].Text), QString::fromUtf8("Correção concluída com sucesso!"));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE").toInt(), antes + c.Inseridas);
    // After the run the line says what it did and what is left, counted again.
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), QString::fromUtf8(c.Depois));
}

const TCaso kCasos[] = {
    {"SomeIncomplete",
     {"000001", "000002", "000003"},
     {"000002"},
     "Produtos sem detalhe: 2 de 3",
     2,
     "2 produtos corrigidos. Produtos sem detalhe: 0 de 3."},
    {"OneIncomplete",
     {"000001", "000002"},
     {"000002"},
     "Produtos sem detalhe: 1 de 2",
     1,
     "1 produto corrigido. Produtos sem detalhe: 0 de 2."},
    {"NoneIncomplete",
     {"000001", "000002"},
     {"000001", "000002"},
     "Produtos sem detalhe: 0 de 2",
     0,
     "Nenhum produto corrigido. Produtos sem detalhe: 0 de 2."},
    {"NoProducts",
     {},
     {},
     "Produtos sem detalhe: 0 de 0",
     0,
     "Nenhum produto corrigido. Produtos sem detalhe: 0 de 0."},
};

// Nome becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Casos, Previa, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCaso>& info) { return std::string(info.param.Nome); });

TEST_F(Previa, AnotherAbrirClearsThePreviewOfTheDatabaseItCloses)
{
    TTestDatabase t;
    t.SeedProducts({"000001"});
    t.Db().Close();
    dialogo.Answers.push_back(t.ConnectionString());
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    const QString previa = Controle<QLabel>(tela, "lblInfo")->text();
    ASSERT_FALSE(previa.isEmpty());

    // Cancelled: the database stays open, and so does its preview.
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    EXPECT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), previa);

    // Another file chosen closes the database: its preview goes, also when the new one
    // does not open.
    QTemporaryDir pasta;
    const QString naoBanco = pasta.path() + QStringLiteral("/NAOEBANCO.FB");
    {
        QFile arquivo(naoBanco);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("isto nao e um banco\n");
    }
    dialogo.Answers.push_back(naoBanco);
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    EXPECT_TRUE(Controle<QLabel>(tela, "lblInfo")->text().isEmpty());
}

}  // namespace

namespace {

// A window left open with its preview holds no transaction: another program's commits
// move the database's oldest snapshot on (its garbage collection is not held back), and
// "Converter" then starts from a snapshot of its own, so it sees what was committed
// meanwhile and corrects it too.
TEST_F(Previa, AnIdleWindowHoldsNoSnapshotAndConverterSeesWhatWasCommittedMeanwhile)
{
    FormatSettings() = BrazilianFormatSettings();
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"}, {"000001"});
    t.Db().Close();
    tela.show();
    dialogo.Answers.push_back(t.ConnectionString());
    QTest::mouseClick(Controle<QPushButton>(tela, "btnAbrirOrvanta"), Qt::LeftButton);
    ASSERT_EQ(Controle<QLabel>(tela, "lblInfo")->text(), QString::fromUtf8("Produtos sem detalhe: 1 de 2"));

    auto outro = t.Connect();
    const auto snapshot = [&] {
        TIBQuery q(outro.get());
        q.SQL().SetText("SELECT MON$OLDEST_SNAPSHOT FROM MON$DATABASE");
        q.Open();
        const qint64 valor = q.Fields(0).AsInteger();
        q.Close();
        outro->DefaultTransaction().Commit();
        return valor;
    };
    const qint64 antes = snapshot();
    for (int i = 0; i < 20; ++i)
        t.Exec(QStringLiteral("UPDATE PRODUTO SET DESCRICAO = 'VOLTA %1' WHERE CODPROD = '000001'").arg(i));
    t.SeedProducts({"000003"});

    EXPECT_GT(snapshot(), antes + 20) << "the window's transaction holds the oldest snapshot back";
    TIBQuery abertas(outro.get());
    abertas.SQL().SetText("SELECT COUNT(*) FROM MON$TRANSACTIONS T JOIN MON$ATTACHMENTS A "
                          "ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID "
                          "WHERE A.MON$SYSTEM_FLAG = 0 AND A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    abertas.Open();
    EXPECT_EQ(abertas.Fields(0).AsInteger(), 0) << "a transaction left open while the window waits";
    abertas.Close();
    outro->DefaultTransaction().Commit();

    QTest::keyClicks(Controle<QLineEdit>(tela, "edtCSOSN"), "102");
    QTest::mouseClick(Controle<QPushButton>(tela, "btnConverter"), Qt::LeftButton);

    ASSERT_EQ(mensagens.Entries.size(), 1u);
    EXPECT_EQ(mensagens.Entries[0].Text, QString::fromUtf8("Correção concluída com sucesso!\n2 produtos corrigidos."));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO P WHERE NOT EXISTS "
                       "(SELECT 1 FROM PRODUTODETALHE D WHERE D.CODPROD = P.CODPROD)"),
              "0");
}

}  // namespace
