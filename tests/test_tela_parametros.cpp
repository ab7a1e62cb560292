// The parameter list that "Converter" builds from the twenty fields.

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "app/TelaPrincipal.h"
#include "runtime/StringList.h"
#include "support/TelaSupport.h"

namespace {

class Parametros : public TTelaTest {
protected:
    // Gives nullptr when the window has no QLineEdit of that object name, so a caller must check
    // the result before typing into it.
    QLineEdit* Campo(const char* nome) { return tela.findChild<QLineEdit*>(QLatin1String(nome)); }
};

// Every field feeds its own key, in the order of the fields' table.
TEST_F(Parametros, EachFieldGivesItsKeyInTableOrder)
{
    // Each row holds the field's object name, its key and the text to type. The twenty texts all
    // differ, so two fields with swapped keys cannot pass.
    const char* const campos[][3] = {
        {"edtCST", "CST", "060"},
        {"edtCSOSN", "CODCSOSN", "0102"},
        {"edtAliqICMS", "ALIQICMS", "18"},
        {"edtBaseICMS", "BASEICMS", "100"},
        {"edtAliqECF", "ALIQECF", "17"},
        {"edtSubstTrib", "SUBSTRIB", "S"},
        {"edtLucroST", "LUCROST", "35,5"},
        {"edtAliqISS", "ALIQISS", "5"},
        {"edtAliqPISEnt", "ALIQPISENT", "1,65"},
        {"edtAliqPISSaida", "ALIQPIS", "1,66"},
        {"edtAliqCOFINSEnt", "ALIQCOFINSENT", "7,6"},
        {"edtAliqCOFINSSaida", "ALIQCOFINS", "7,7"},
        {"edtCSTCOFINSEnt", "CSTCOFINSENT", "50"},
        {"edtSTCOFINSEnt", "STCOFINSENT", "51"},
        {"edtCSTCOFINSSaida", "CSTCOFINS", "01"},
        {"edtSTCOFINSSaida", "STCOFINS", "02"},
        {"edtCSTPISEnt", "CSTPISENT", "53"},
        {"edtSTPISEnt", "STPISENT", "54"},
        {"edtCSTPISSaida", "CSTPIS", "04"},
        {"edtSTPISSaida", "STPIS", "05"},
    };
    QStringList esperado;
    for (const auto& c : campos) {
        QLineEdit* campo = Campo(c[0]);
        // Stops the test, naming the field, before a null pointer reaches keyClicks.
        ASSERT_NE(campo, nullptr) << c[0];
        QTest::keyClicks(campo, QString::fromUtf8(c[2]));
        // The expected line is built from the same row: edtCST with 060 gives "CST=060".
        esperado << QLatin1String(c[1]) + QLatin1Char('=') + QLatin1String(c[2]);
    }

    TStringList MParams;
    tela.pCarregaParametros(MParams);
    // Comparing the whole list also catches a wrong order and any extra line.
    EXPECT_EQ(MParams.Lines(), esperado);
}

TEST_F(Parametros, EmptyFieldsHaveNoLineAndValuesAreTheFieldsText)
{
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtAliqICMS"), "7,5");
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtSubstTrib"), "s");
    // insert() puts the text in without key events; the leading space must then reach the list
    // untrimmed.
    Controle<QLineEdit>(tela, "edtAliqPISSaida")->insert(QStringLiteral(" 1,5"));

    TStringList MParams;
    tela.pCarregaParametros(MParams);

    EXPECT_EQ(MParams.Lines(), QStringList({"ALIQICMS=7,5", "SUBSTRIB=S", "ALIQPIS= 1,5"}));
    // Keys are looked up without regard to case: "aliqicms" finds ALIQICMS.
    EXPECT_EQ(MParams.Values("aliqicms"), QStringLiteral("7,5"));
    EXPECT_EQ(MParams.Values("AliqPis"), QStringLiteral(" 1,5"));
    // QString() equals any empty string, so it is the comparison of Lines() above that proves
    // these keys have no line.
    EXPECT_EQ(MParams.Values("CST"), QString());
    EXPECT_EQ(MParams.Values("ALIQPISENT"), QString());
}

// A line already in the list is replaced by a filled field and removed by an empty one.
TEST_F(Parametros, ExistingLinesAreReplacedOrRemoved)
{
    QTest::keyClicks(Controle<QLineEdit>(tela, "edtAliqICMS"), "12");
    TStringList MParams;
    MParams.Add(QStringLiteral("cst=9"));
    MParams.Add(QStringLiteral("AliqIcms=1"));
    // No field feeds OUTRA, so it must survive. "cst=9" goes because edtCST is empty, and
    // "AliqIcms=1" becomes "ALIQICMS=12", with the table's spelling of the key and still ahead of
    // OUTRA.
    MParams.Add(QStringLiteral("OUTRA=x"));

    tela.pCarregaParametros(MParams);

    EXPECT_EQ(MParams.Lines(), QStringList({"ALIQICMS=12", "OUTRA=x"}));
}

}  // namespace
