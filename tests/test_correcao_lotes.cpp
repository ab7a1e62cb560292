/*
 * Runs the product correction end to end on a test database, with product counts set around the
 * batch size, and checks the rows, messages, gauge and label it leaves. Each test seeds PRODUTO,
 * calls Run and reads the tables back through the TTestDatabase. The fixture holds the parameters
 * and the recorders, which keep adding up when a test runs the correction more than once. The
 * database belongs to the test body, so one test can go through several.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "controllers/ClassesConversaoController.h"
#include "controllers/CorrecaoEmBloco.h"
#include "controllers/ProdutosController.h"
#include "db/IBTransaction.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"

// The block answers every so many products; these cases are where that could go wrong.
namespace {

constexpr int kLote = TCorrecaoEmBloco::ProdutosPorAndamento;

// Products 1..n (codes of six digits); the given ones are written twice, at the end.
void Semeia(const TTestDatabase& t, int n, const QString& repetidos = QString())
{
    // LPAD gives every code six digits, 7 becoming '000007', so text order equals number order; n
    // must stay below 1000000 for that to hold.
    t.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                          "INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES (LPAD(:I, 6, '0'), '000'); "
                          "I = I + 1; END END")
               .arg(n));
    // A null or empty list yields no parts here, so the default argument adds no repeats.
    for (const QString& codigo : repetidos.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        t.Exec(QStringLiteral("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES ('%1', '000')").arg(codigo));
}

class Lotes : public ::testing::Test {
protected:
    // Members are built before this body runs, so the guard already exists when the global format
    // settings are changed.
    Lotes() { FormatSettings() = BrazilianFormatSettings(); }
    // A new controller serves each call, so a second run in the same test takes nothing over from
    // the first one's controller.
    bool Run(TTestDatabase& t)
    {
        return TClassesConversaoController().FEfetuaConversao(params, true, t.Db(), t.Db().DefaultTransaction(), gauge,
                                                              label);
    }
    // Text of the latest message box, or an empty string when none was shown; streamed after a
    // failed check, it tells why the run stopped.
    QString Mensagem() const { return boxes.Entries.empty() ? QString() : boxes.Entries.back().Text; }

    TFormatSettingsGuard formatos;
    const TStringList params = TypicalList();
    TMessageRecorder boxes;
    TRecordingGauge gauge;
    TRecordingLabel label;
};

}  // namespace

TEST_F(Lotes, ExactlyOneBatchAndOneMore)
{
    // The second size leaves a single product for the last batch, the smallest remainder there can
    // be.
    for (const int n : {kLote, kLote + 1}) {
        TTestDatabase t;
        Semeia(t, n);
        EXPECT_TRUE(Run(t)) << Mensagem();
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE WHERE CODCSOSN = '102' AND ALIQPIS = 0.65"),
                  QString::number(n));
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 = '060'"), QString::number(n));
        // Both ends are checked because an off-by-one would lose the first or last code; for n = 7
        // the row would read 000001|000007.
        EXPECT_EQ(t.Row("SELECT MIN(CODPROD), MAX(CODPROD) FROM PRODUTODETALHE"),
                  QStringLiteral("000001|%1").arg(n, 6, 10, QLatin1Char('0')));
    }
}

TEST_F(Lotes, DuplicateCodesInsideOneBatchAndAcrossBatchesGetOneRow)
{
    TTestDatabase t;
    // 000002 repeats within the first batch's reach; 000001 only after a full batch.
    Semeia(t, kLote + 10, "000002 000001");
    EXPECT_TRUE(Run(t)) << Mensagem();
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), QString::number(kLote + 10));
    // The gauge counts product rows, not distinct codes: kLote + 10 seeded plus the 2 repeats,
    // while the details above stay at kLote + 10.
    EXPECT_EQ(gauge.Maxima.front(), kLote + 12);
}

TEST_F(Lotes, AnErrorInTheMiddleOfABatchShowsTheServersTextAndNothingPersists)
{
    TTestDatabase t;
    Semeia(t, 3 * kLote);
    // Half way into the third batch, so two whole batches come before the refusal; with batches of
    // 100 this would be '000250'.
    const QString recusado = QStringLiteral("%1").arg(2 * kLote + kLote / 2, 6, 10, QLatin1Char('0'));
    t.Exec(QStringLiteral("CREATE EXCEPTION RECUSADO 'produto %1 recusado'").arg(recusado));
    t.Exec(QStringLiteral("CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
                          "IF (NEW.CODPROD = '%1') THEN EXCEPTION RECUSADO; END")
               .arg(recusado));
    EXPECT_FALSE(Run(t));
    EXPECT_TRUE(Mensagem().startsWith(QString::fromUtf8("Ocorreu um erro durante a correção dos dados! Motivo: ")));
    EXPECT_TRUE(Mensagem().contains(QStringLiteral("produto %1 recusado").arg(recusado))) << Mensagem();
    // Codes were seeded as 1..n, so the code without its zeros is also the product's position: the
    // label must stop at the refused product, not at the edge of its batch.
    EXPECT_EQ(label.Caption(),
              QStringLiteral("Corrigindo Produtos - Registro %1 de %2").arg(recusado.toInt()).arg(3 * kLote));
    // Zero rows also means that the two batches before the failing one were undone.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "0");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 <> '000'"), "0");
}

TEST_F(Lotes, ARowCommittedAfterTheRunsSnapshotIsNotSeenByTheRun)
{
    TTestDatabase t;
    Semeia(t, 3);
    // The run's transaction is already open, as after "Abrir".
    t.Db().DefaultTransaction().StartTransaction();
    t.Exec("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) VALUES ('000002', 'NEW')");
    EXPECT_FALSE(Run(t));
    // Asking product by product in that snapshot would not see it either: the insert
    // then meets the newer row and the whole run is rolled back.
    EXPECT_TRUE(Mensagem().contains("PK_PRODUTODETALHE") || Mensagem().contains("concurrent")) << Mensagem();
    EXPECT_EQ(t.Row("SELECT COUNT(*), MIN(CODCSOSN) FROM PRODUTODETALHE"), "1|NEW");

    // A new run starts a new snapshot, which sees it.
    boxes.Entries.clear();
    EXPECT_TRUE(Run(t)) << Mensagem();
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
    EXPECT_EQ(t.Scalar("SELECT CODCSOSN FROM PRODUTODETALHE WHERE CODPROD = '000002'"), "NEW");
}

TEST_F(Lotes, AShortCodeIsUpdatedByItsOwnCodeAndLeavesTheLongerCodeAlone)
{
    TTestDatabase t;
    t.SeedProducts({"12", "000012"}, {"000012"});
    // A value other than the '000' that gets corrected to '060', so an update reaching the wrong
    // product would show.
    t.Exec("UPDATE PRODUTO SET CODTRIBUT00 = '040' WHERE CODPROD = '000012'");
    EXPECT_TRUE(Run(t)) << Mensagem();
    // The update names the product that was read: '12', not '12' padded to '000012'.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE WHERE CODPROD = '12'"), "1");
    EXPECT_EQ(t.Scalar("SELECT CODTRIBUT00 FROM PRODUTO WHERE CODPROD = '12'"), "060");
    EXPECT_EQ(t.Row("SELECT CODTRIBUT00, LUCROSUBSTRIB FROM PRODUTO WHERE CODPROD = '000012'"), "040|1");
    EXPECT_EQ(t.Scalar("SELECT CODCSOSN FROM PRODUTODETALHE WHERE CODPROD = '000012'"), "OLD");
}

TEST_F(Lotes, TheLastProductsCompleteTheGaugeAndLabelStillEndAtTheTotal)
{
    TTestDatabase t;
    const int n = kLote + 10;
    Semeia(t, n);
    // Gives the last 10 products their detail beforehand, so the run ends on products that lack
    // none. Comparing codes as text works because all have six digits.
    t.Exec(QStringLiteral("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) SELECT CODPROD, 'OLD' FROM PRODUTO "
                          "WHERE CODPROD > '%1'")
               .arg(kLote, 6, 10, QLatin1Char('0')));
    EXPECT_TRUE(Run(t)) << Mensagem();
    // max_element on an empty list returns its end, which must not be dereferenced, so the test
    // stops here in that case.
    ASSERT_FALSE(gauge.Positions.empty());
    EXPECT_EQ(*std::max_element(gauge.Positions.begin(), gauge.Positions.end()), n);
    EXPECT_TRUE(std::find(label.Captions.begin(), label.Captions.end(),
                          QStringLiteral("Corrigindo Produtos - Registro %1 de %1").arg(n))
                != label.Captions.end())
        << label.Captions.back();
}

TEST_F(Lotes, ANullCodeIsAskedAsTheEmptyCodeItsDetailRowHolds)
{
    TTestDatabase t;
    t.Exec("ALTER TABLE PRODUTO ALTER CODPROD DROP NOT NULL");
    t.Exec("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES (NULL, '000')");
    t.Exec("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) VALUES ('', 'OLD')");
    Semeia(t, 2);
    // In SQL a NULL code equals nothing, not even '', so a plain comparison would find this
    // product without detail on every run. The total is 3 after both passes: the seeded '' row
    // plus the two products of Semeia.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(Run(t)) << "run " << run << ": " << Mensagem();
        EXPECT_EQ(t.Row("SELECT COUNT(*), MIN(CODCSOSN) FROM PRODUTODETALHE WHERE CODPROD = ''"), "1|OLD");
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
    }
}
