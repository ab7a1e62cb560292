#include <gtest/gtest.h>

#include "controllers/ClassesConversaoController.h"
#include "controllers/LoteCorrecao.h"
#include "controllers/ProdutosController.h"
#include "db/IBTransaction.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "support/TestSupport.h"

// The run sends its writes in batches; these cases are where batching could go wrong.
namespace {

constexpr int kLote = TLoteCorrecao::MaximoPorLote;

// Products 1..n (codes of six digits); the given ones are written twice, at the end.
void Semeia(const TTestDatabase& t, int n, const QString& repetidos = QString())
{
    t.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                          "INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES (LPAD(:I, 6, '0'), '000'); "
                          "I = I + 1; END END")
               .arg(n));
    for (const QString& codigo : repetidos.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        t.Exec(QStringLiteral("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES ('%1', '000')").arg(codigo));
}

class Lotes : public ::testing::Test {
protected:
    Lotes()
    {
        FormatSettings() = BrazilianFormatSettings();
        params.SetValues("CST", "60");
        params.SetValues("CODCSOSN", "102");
        params.SetValues("ALIQPIS", "1,65");
        params.SetValues("STPIS", "4");
    }
    bool Run(TTestDatabase& t)
    {
        return TClassesConversaoController().FEfetuaConversao(params, true, t.Db(), t.Db().DefaultTransaction(),
                                                              gauge, label);
    }
    QString Mensagem() const { return boxes.Entries.empty() ? QString() : boxes.Entries.back().Text; }

    TFormatSettingsGuard formatos;
    TStringList params;
    TMessageRecorder boxes;
    TRecordingGauge gauge;
    TRecordingLabel label;
};

} // namespace

TEST_F(Lotes, ExactlyOneBatchAndOneMore)
{
    for (const int n : {kLote, kLote + 1}) {
        TTestDatabase t;
        Semeia(t, n);
        EXPECT_TRUE(Run(t)) << Mensagem();
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE WHERE CODCSOSN = '102' AND ALIQPIS = 1.65"),
                  QString::number(n));
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 = '060'"), QString::number(n));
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
    EXPECT_EQ(gauge.Maxima.front(), kLote + 12);
}

TEST_F(Lotes, AnErrorInTheMiddleOfABatchShowsTheServersTextAndNothingPersists)
{
    TTestDatabase t;
    Semeia(t, kLote + 500);
    t.Exec("CREATE EXCEPTION RECUSADO 'produto 002000 recusado'");
    t.Exec("CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
           "IF (NEW.CODPROD = '002000') THEN EXCEPTION RECUSADO; END");
    EXPECT_FALSE(Run(t));
    EXPECT_TRUE(Mensagem().startsWith(QString::fromUtf8("Ocorreu um erro durante a correção dos dados! Motivo: ")));
    EXPECT_TRUE(Mensagem().contains("produto 002000 recusado")) << Mensagem();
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

TEST_F(Lotes, AShortCodeKeepsItsTextForTheDetailRow)
{
    TTestDatabase t;
    Semeia(t, 2);
    t.Exec("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES ('12', '000')");
    EXPECT_TRUE(Run(t)) << Mensagem();
    // The short code is padded for the product update (which so misses it) but kept as
    // read for its detail row.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE WHERE CODPROD = '12'"), "1");
    EXPECT_EQ(t.Scalar("SELECT CODTRIBUT00 FROM PRODUTO WHERE CODPROD = '12'"), "000");
}

TEST_F(Lotes, ProductsWithDifferentValuesAreWrittenEachWithItsOwn)
{
    TTestDatabase t;
    Semeia(t, 3);
    TConverteProdutoDetalhe detalhe(t.Db());
    TConverteProduto produto(t.Db());
    TLoteCorrecao lote(t.Db(), true, TProdutosController().FRetornaQueryAtualizaProdutos());
    const char* const csosn[] = {"101", "101", "900"};
    for (int i = 0; i < 3; ++i) {
        const QString codigo = QStringLiteral("00000%1").arg(i + 1);
        detalhe.SetCODPROD(codigo);
        detalhe.SetCODCSOSN(csosn[i]);
        detalhe.SetALIQPIS(i + 0.5);
        produto.SetCodProd(codigo);
        produto.SetCodTribut00(QString::number(10 * (i + 1)));
        lote.Adiciona(detalhe, produto);
        EXPECT_EQ(detalhe.CodProd(), "");
    }
    lote.Envia();
    EXPECT_EQ(lote.Pendentes(), 0);
    t.Db().DefaultTransaction().Commit();
    EXPECT_EQ(t.Row("SELECT LIST(CODPROD || ':' || CODCSOSN || ':' || CAST(ALIQPIS * 10 AS INTEGER), ' ') "
                    "FROM (SELECT * FROM PRODUTODETALHE ORDER BY CODPROD)"),
              "000001:101:5 000002:101:15 000003:900:25");
    EXPECT_EQ(t.Row("SELECT LIST(CODTRIBUT00, ' ') FROM (SELECT * FROM PRODUTO ORDER BY CODPROD)"), "010 020 030");
}
