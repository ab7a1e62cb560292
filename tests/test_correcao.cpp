/*
 * Runs the product correction on a seeded test database and checks what it leaves: detail rows,
 * the products' tax columns, label captions, gauge positions, message boxes and the transaction's
 * state. Run passes the fixture's recording gauge and label to FEfetuaConversao with the
 * database's default transaction, and the tests then read rows back as one text with a bar between
 * columns. A product without a detail row is the one the correction writes; the others stay as
 * seeded. Two tests repeat over embedded and server access. The last one needs no database and
 * ties the table of tax columns to the UPDATE text built from it.
 */
#include <gtest/gtest.h>

#include "controllers/ClassesConversaoController.h"
#include "controllers/ColunasImposto.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"

namespace {

using Access = TTestDatabase::Access;

TStringList Params(std::initializer_list<std::pair<const char*, const char*>> values)
{
    TStringList list;
    for (const auto& [key, value] : values)
        list.SetValues(QLatin1String(key), QString::fromUtf8(value));
    return list;
}

// Expected texts follow the order of this column list: in "000002|102|50|01|51|02|1,65|0,65" the
// 102 is CODCSOSN and the 1,65 is ALIQPISENT. Moving or adding a column here shifts the text in
// each test that compares it.
QString Detail(const TTestDatabase& t, const QString& code)
{
    return t.Row("SELECT CODPROD, CODCSOSN, COFINSENT_CST, COFINS_CST, PISENT_CST, PIS_CST, ALIQPISENT, ALIQPIS, "
                 "ALIQCOFINSENT, ALIQCOFINS, COFINSENT_ST, COFINS_ST, PISENT_ST, PIS_ST, CONTROLERECEITUARIO, "
                 "CODPROMOCAO, PRECOMAXVENDA, PONTOBONUS FROM PRODUTODETALHE WHERE CODPROD = '"
                 + code + "'");
}

// A seeded product reads "000|N|1|2|3|4|5" here. All seven values differ from those TypicalList
// gives, so each column shows whether it was written.
QString TaxColumns(const TTestDatabase& t, const QString& code)
{
    return t.Row("SELECT CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB, ALIQICMSREG00, BASEICMSREG00, ALIQICMSPDV, ALIQISS "
                 "FROM PRODUTO WHERE CODPROD = '"
                 + code + "'");
}

class Correcao : public ::testing::Test {
protected:
    // These settings are shared beyond the fixture. The guard is a member, so it is built before
    // this body changes them and destroyed only after the test's body has run. Texts such as 1,65
    // in the tests count on the decimal comma set here.
    Correcao() { FormatSettings() = BrazilianFormatSettings(); }

    // Each call builds its own controller, while the gauge, the label and the boxes belong to the
    // fixture and go on collecting when one test runs the correction more than once.
    bool Run(TTestDatabase& t, const TStringList& params, bool updateProducts)
    {
        TClassesConversaoController controller;
        return controller.FEfetuaConversao(params, updateProducts, t.Db(), t.Db().DefaultTransaction(), gauge, label);
    }
    QString LastMessage() const { return boxes.Entries.empty() ? QString() : boxes.Entries.back().Text; }

    TFormatSettingsGuard settings;
    TMessageRecorder boxes;
    TRecordingGauge gauge;
    TRecordingLabel label;
};

// The same run through either way of reaching a database.
class CorrecaoVia : public Correcao, public ::testing::WithParamInterface<Access> {
protected:
    void SetUp() override { NEEDS_LOCAL_SERVER(GetParam()); }
};

}  // namespace

TEST_P(CorrecaoVia, ThreeProductsTheSecondIncomplete)
{
    TTestDatabase t(GetParam());
    // The second list names the products that already have a detail row, so only 000002 is
    // incomplete. The walk still shows all three on the label, and the gauge's first maximum is 3.
    t.SeedProducts({"000001", "000002", "000003"}, {"000001", "000003"});
    EXPECT_TRUE(Run(t, TypicalList(), false));

    EXPECT_EQ(label.Captions,
              (std::vector<QString>{"Corrigindo Produtos - Registro 1 de 3", "Corrigindo Produtos - Registro 2 de 3",
                                    "Corrigindo Produtos - Registro 3 de 3", ""}));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
    EXPECT_EQ(Detail(t, "000002"), "000002|102|50|01|51|02|1,65|0,65|7,6|3|1|2|3|4||0|0|0");
    EXPECT_EQ(t.Scalar("SELECT CODCSOSN FROM PRODUTODETALHE WHERE CODPROD = '000001'"), "OLD");
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Information);
    EXPECT_EQ(boxes.Entries[0].Text, QString::fromUtf8("Correção concluída com sucesso!"));
    EXPECT_EQ(gauge.Maxima.front(), 3);
    EXPECT_EQ(gauge.Position(), 0);
    EXPECT_EQ(gauge.Max(), 0);
    EXPECT_EQ(label.Caption(), "");
    EXPECT_FALSE(t.Db().DefaultTransaction().Active());
}

TEST_P(CorrecaoVia, TickedTheProductsTaxColumnsAreUpdatedBeforeTheInsert)
{
    TTestDatabase t(GetParam());
    t.SeedProducts({"000001", "000002"}, {"000001"});
    EXPECT_TRUE(Run(t, TypicalList(), true));
    EXPECT_EQ(TaxColumns(t, "000002"), "060|S|35,25|7,5|100|18|2");
    EXPECT_EQ(TaxColumns(t, "000001"), "000|N|1|2|3|4|5");
}

TEST_F(Correcao, UntickedProductColumnsAreUntouchedAndTheirInvalidTextsUnreported)
{
    TTestDatabase t;
    t.SeedProducts({"000001"});
    TStringList params = TypicalList();
    // These five texts are needed only by the product update. With it unticked they are not
    // converted, so 7,,5 raises nothing here, although with it ticked the same text in ALIQICMS
    // ends the run.
    for (const char* key : {"ALIQICMS", "BASEICMS", "ALIQECF", "LUCROST", "ALIQISS"})
        params.SetValues(key, "7,,5");
    EXPECT_TRUE(Run(t, params, false));
    EXPECT_EQ(TaxColumns(t, "000001"), "000|N|1|2|3|4|5");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
}

TEST_F(Correcao, EmptyProductTableWritesNothingAndSucceeds)
{
    TTestDatabase t;
    EXPECT_TRUE(Run(t, TypicalList(), true));
    EXPECT_EQ(gauge.Maxima.front(), 0);
    EXPECT_EQ(label.Captions, std::vector<QString>{""});
    EXPECT_EQ(LastMessage(), QString::fromUtf8("Correção concluída com sucesso!"));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "0");
}

TEST_F(Correcao, AllProductsCompleteNothingIsConvertedOrWritten)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"}, {"000001", "000002"});
    EXPECT_TRUE(Run(t, Params({{"ALIQPIS", "abc"}, {"STPIS", "x"}, {"ALIQICMS", ",,"}}), true));
    EXPECT_EQ(LastMessage(), QString::fromUtf8("Correção concluída com sucesso!"));
    EXPECT_EQ(TaxColumns(t, "000002"), "000|N|1|2|3|4|5");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE WHERE CODCSOSN = 'OLD'"), "2");
}

TEST_F(Correcao, EmptyFieldsGiveZeroAndEmptyText)
{
    TTestDatabase t;
    t.SeedProducts({"000007"});
    EXPECT_TRUE(Run(t, TStringList(), true));
    // Missing parameters become empty text or 0 according to the column: five empty codes after
    // the product's own, then eight zeros, an empty CONTROLERECEITUARIO and three more zeros.
    EXPECT_EQ(Detail(t, "000007"), "000007||||||0|0|0|0|0|0|0|0||0|0|0");
    EXPECT_EQ(TaxColumns(t, "000007"), "||0|0|0|0|0");
}

TEST_F(Correcao, TheFirstInvalidValueInTableOrderIsNamedAndNothingPersists)
{
    // Column order decides which value is named, not the order of the pairs: the second case gives
    // ALIQCOFINS first, yet the message names the x of ALIQPISENT. Detail values come before tax
    // columns, so the 9 9 of STPIS is named rather than the comma of ALIQICMS. In the last case
    // the blank LUCROST raises nothing and ALIQISS is named.
    struct Case {
        // The array behind each list lives as long as cases because the elements are initialized
        // in place with braces. A braced list assigned to a Case afterwards would refer to an
        // array already gone.
        std::initializer_list<std::pair<const char*, const char*>> values;
        bool ticked;
        const char* reason;
    } cases[] = {
        {{{"ALIQPIS", "7,,5"}, {"STPIS", "1a"}}, false, "'7,,5' is not a valid floating point value"},
        {{{"ALIQCOFINS", "1.5"}, {"ALIQPISENT", "x"}}, false, "'x' is not a valid floating point value"},
        {{{"STCOFINSENT", "1a"}, {"STPIS", "b"}}, false, "''1a'' is not a valid integer value"},
        {{{"STPIS", "9 9"}, {"ALIQICMS", ","}}, true, "''9 9'' is not a valid integer value"},
        {{{"ALIQICMS", "7,,5"}, {"ALIQISS", "q"}}, true, "'7,,5' is not a valid floating point value"},
        {{{"LUCROST", " "}, {"ALIQISS", "1,2,3"}}, true, "'1,2,3' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        TTestDatabase t;
        t.SeedProducts({"000001", "000002"});
        // The recorder outlives each case, so without this the second case would find two boxes
        // where one is expected.
        boxes.Entries.clear();
        EXPECT_FALSE(Run(t, Params(c.values), c.ticked));
        ASSERT_EQ(boxes.Entries.size(), 1u);
        EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Error);
        EXPECT_EQ(boxes.Entries[0].Text,
                  QString::fromUtf8("Ocorreu um erro durante a correção dos dados! Motivo: ") + c.reason);
        EXPECT_EQ(gauge.Position(), 0);
        EXPECT_EQ(gauge.Max(), 0);
        EXPECT_FALSE(t.Db().DefaultTransaction().Active());
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "0");
        EXPECT_EQ(TaxColumns(t, "000001"), "000|N|1|2|3|4|5");
    }
}

TEST_F(Correcao, AFailureOnThe100thIncompleteProductRollsBackThe99Before)
{
    TTestDatabase t;
    QStringList codes;
    for (int i = 1; i <= 150; ++i)
        codes << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    t.SeedProducts(codes);
    t.Exec("CREATE EXCEPTION RECUSADO 'produto 000100 recusado'");
    t.Exec("CREATE TRIGGER RECUSA_100 FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
           "IF (NEW.CODPROD = '000100') THEN EXCEPTION RECUSADO; END");
    EXPECT_FALSE(Run(t, TypicalList(), true));
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_TRUE(
        boxes.Entries[0].Text.startsWith(QString::fromUtf8("Ocorreu um erro durante a correção dos dados! Motivo: ")));
    EXPECT_TRUE(boxes.Entries[0].Text.contains("produto 000100 recusado")) << boxes.Entries[0].Text;
    // While the box was up, the label and the gauge showed the product that failed; the
    // gauge is reset after the box.
    EXPECT_EQ(label.Caption(), "Corrigindo Produtos - Registro 100 de 150");
    // The reset adds a 0 at the end of Positions, so the entry before it is where the walk
    // stopped. It counts finished products, 99, while the label names the one in progress, 100.
    EXPECT_EQ(gauge.Positions.at(gauge.Positions.size() - 2), 99);
    EXPECT_EQ(gauge.Position(), 0);
    EXPECT_EQ(gauge.Max(), 0);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "0");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 = '060'"), "0");
}

TEST_F(Correcao, TwoRowsWithOneCodeGetOneDetailRow)
{
    TTestDatabase t;
    t.SeedProducts({"000005", "000005", "000006"});
    EXPECT_TRUE(Run(t, TypicalList(), false));
    // Detail rows are counted by code and the gauge by product row: three rows holding two codes
    // give 2 here and a maximum of 3.
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "2");
    EXPECT_EQ(gauge.Maxima.front(), 3);
}

// A code's second row after another product: written with the first, and the walk, which
// meets it only after writing that product, starts again from the first product.
TEST_F(Correcao, ACodesLaterRowIsWrittenWithItsFirstAndTheLabelStartsAgain)
{
    TTestDatabase t;
    t.SeedProducts({"000005", "000006", "000005"});
    // Started here so that the transaction's number is known before the run. RDB$RECORD_VERSION
    // holds the number of the transaction that wrote a row, so a restart in a new transaction
    // would leave rows that the count below finds.
    t.Db().DefaultTransaction().StartTransaction();
    const int64_t transacao = t.Db().DefaultTransaction().Id();
    EXPECT_TRUE(Run(t, TypicalList(), true));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 = '060'"), "3");
    EXPECT_EQ(t.Scalar("SELECT LIST(CODPROD, ' ') FROM (SELECT CODPROD FROM PRODUTODETALHE ORDER BY CODPROD)"),
              "000005 000006");
    // Started again in the run's own transaction, which the journal names.
    EXPECT_EQ(t.Scalar(
                  QStringLiteral("SELECT COUNT(*) FROM PRODUTODETALHE WHERE RDB$RECORD_VERSION <> %1").arg(transacao)),
              "0");
    // The walk that starts again says why on the label, to its end.
    EXPECT_EQ(label.Captions,
              (std::vector<QString>{
                  "Corrigindo Produtos - Registro 1 de 3", "Corrigindo Produtos - Registro 2 de 3",
                  QString::fromUtf8("Recomeçando: há códigos de produto repetidos... Registro 1 de 3"),
                  QString::fromUtf8("Recomeçando: há códigos de produto repetidos... Registro 2 de 3"),
                  QString::fromUtf8("Recomeçando: há códigos de produto repetidos... Registro 3 de 3"), ""}));
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Information);
}

TEST_F(Correcao, TwoRunsInARowOnOneConnection)
{
    TTestDatabase t;
    t.SeedProducts({"000001", "000002"});
    t.Db().DefaultTransaction().StartTransaction();
    EXPECT_TRUE(Run(t, TypicalList(), false));
    // The first run completed 000001 and 000002, so the second has only this product to write and
    // the count goes from 2 to 3.
    t.Exec("INSERT INTO PRODUTO (CODPROD) VALUES ('000003')");
    EXPECT_TRUE(Run(t, TypicalList(), false));
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "3");
    EXPECT_EQ(boxes.Entries.size(), 2u);
}

// The run never began: the caller learns it failed, and the user reads that error as it
// is, not as a correction that went wrong.
TEST_F(Correcao, AnErrorStartingTheTransactionEndsTheRunInItsOwnWords)
{
    TIBDatabase closed;
    QString propria;
    // The expected text comes from making the same failure happen directly, so the test fixes no
    // wording of its own. The assertion that follows stops the test if starting on the unopened
    // database did not throw.
    try {
        closed.DefaultTransaction().StartTransaction();
    } catch (const std::exception& e) {
        propria = ErrorText(e);
    }
    ASSERT_FALSE(propria.isEmpty());

    TClassesConversaoController controller;
    EXPECT_FALSE(controller.FEfetuaConversao(TypicalList(), false, closed, closed.DefaultTransaction(), gauge, label));
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Error);
    EXPECT_EQ(boxes.Entries[0].Text, propria);
}

INSTANTIATE_TEST_SUITE_P(Acessos, CorrecaoVia, ::testing::Values(Access::Embedded, Access::Server),
                         [](const auto& info) { return info.param == Access::Embedded ? "Embedded" : "Server"; });

// The seven tax columns have one table; the product update assigns exactly its columns,
// from its parameters, in its order.
TEST(ColunasImposto, TheTableIsWhatTheProductUpdateAssigns)
{
    // A parameter's name cannot be derived from its column: ALIQICMSREG00 takes PALIQICMS and
    // ALIQICMSPDV takes PALIQPDV. Both the pairs and their order are checked.
    const char* const esperadas[][2] = {
        {"CODTRIBUT00", "PCODTRIBUT00"}, {"SUBSTRIB", "PSUBSTRIB"},      {"LUCROSUBSTRIB", "PLUCROSUBSTRIB"},
        {"ALIQICMSREG00", "PALIQICMS"},  {"BASEICMSREG00", "PBASEICMS"}, {"ALIQICMSPDV", "PALIQPDV"},
        {"ALIQISS", "PALIQISS"},
    };
    ASSERT_EQ(ColunasImposto().size(), std::size(esperadas));
    for (std::size_t i = 0; i < std::size(esperadas); ++i) {
        EXPECT_STREQ(ColunasImposto()[i].Coluna, esperadas[i][0]) << i;
        EXPECT_STREQ(ColunasImposto()[i].Parametro, esperadas[i][1]) << i;
    }

    const QString atualizacao = AtualizaColunasImposto(QStringLiteral("PRODUTO.CODPROD = :PCODPROD"));
    const QString inicio = QStringLiteral("UPDATE PRODUTO SET ");
    const QString fim = QStringLiteral(" WHERE PRODUTO.CODPROD = :PCODPROD");
    ASSERT_TRUE(atualizacao.startsWith(inicio)) << atualizacao.toStdString();
    ASSERT_TRUE(atualizacao.endsWith(fim)) << atualizacao.toStdString();
    // Cutting off the prefix and the suffix leaves only the assignments, from "PRODUTO.CODTRIBUT00
    // = :PCODTRIBUT00" on, split at comma and blank. The two assertions above are fatal because
    // the cut relies on both lengths.
    const QStringList atribuicoes =
        atualizacao.mid(inicio.size(), atualizacao.size() - inicio.size() - fim.size()).split(QStringLiteral(", "));
    ASSERT_EQ(std::size_t(atribuicoes.size()), ColunasImposto().size()) << atualizacao.toStdString();
    for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
        EXPECT_EQ(atribuicoes[qsizetype(i)],
                  QStringLiteral("PRODUTO.%1 = :%2")
                      .arg(QLatin1String(ColunasImposto()[i].Coluna), QLatin1String(ColunasImposto()[i].Parametro)));
}
