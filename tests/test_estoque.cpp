/*
 * Calls TConversao::PGravaEstoqueProduto on a new test database for each case and reads back the
 * row it leaves in MVGERAL. The call writes in the database's default transaction and does not
 * commit, so the tests commit before they read a row through Movimento or Row. The format settings
 * are global: the cases that change them keep a TFormatSettingsGuard alive meanwhile. Expected
 * dates come from Hoje, which does not depend on those settings.
 */
#include <gtest/gtest.h>

#include <limits>

#include "conversion/classConversao.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"
#include "support/TestSupport.h"

namespace {

// The separator is fixed in a local TFormatSettings, so the expected text stays the same when a
// test changes the global separator.
QString Hoje(const char* padrao)
{
    TFormatSettings fixo;
    fixo.DateSeparator = QLatin1Char('/');
    return FormatDateTime(QLatin1String(padrao), Date(), fixo);
}

// DT_MOVIMENTO is left out because the tests check it apart. The query has no WHERE: it relies on
// each database receiving a single movement.
QString Movimento(const TTestDatabase& t)
{
    return t.Row("SELECT CODEMPRESA, TIPOAGENTE, CODIGOAGENTE, DOCUMENTO, CODPROD, CODGRADE, TIPOMOV, QUANTIDADE, "
                 "PRECOCUSTO, PRECOMEDIO FROM MVGERAL");
}

}  // namespace

TEST(PGravaEstoqueProduto, WritesOneMovementOfTodayWithItsLiterals)
{
    struct Case {
        const char* empresa;
        const char* produto;
        double estoque;
        const char* esperado;
    } cases[] = {
        {"", "000123", 12.5, "00|F|000000|%1|000123|0000|04|12,5|3,25|4"},
        {"   ", "000123", 0, "00|F|000000|%1|000123|0000|04|0|3,25|4"},
        {" 1", "D'AGUA", 1e20, " 1|F|000000|%1|D'AGUA|0000|04|1E20|3,25|4"},
    };
    for (const Case& c : cases) {
        TFormatSettingsGuard formatos;
        FormatSettings() = BrazilianFormatSettings();
        TTestDatabase t;
        TConversao conversao(t.Db());
        conversao.PGravaEstoqueProduto(t.Db(), QString::fromUtf8(c.empresa), QString::fromUtf8(c.produto), c.estoque,
                                       3.25, 4);
        // Nothing is committed here: another connection does not see the row yet.
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM MVGERAL"), "0");
        t.Db().DefaultTransaction().Commit();
        EXPECT_EQ(Movimento(t), QString::fromLatin1(c.esperado).arg(Hoje("ddmmyyyy"))) << c.empresa;
        EXPECT_EQ(t.Scalar("SELECT DT_MOVIMENTO FROM MVGERAL"), Hoje("dd/mm/yyyy"));
    }
}

// Fixed forms whatever the locale: the database reads no date in the locale's separators.
TEST(PGravaEstoqueProduto, TodayIsWrittenTheSameUnderEveryDateSeparator)
{
    for (const char separador : {'/', '-', '.', ' '}) {
        SCOPED_TRACE(separador);
        TFormatSettingsGuard formatos;
        FormatSettings() = BrazilianFormatSettings();
        // DOCUMENTO must come out as eight digits under each of these separators, the blank
        // included.
        FormatSettings().DateSeparator = QLatin1Char(separador);
        TTestDatabase t;
        TConversao conversao(t.Db());
        conversao.PGravaEstoqueProduto(t.Db(), "01", "000001", 1, 1, 1);
        t.Db().DefaultTransaction().Commit();
        // 1: the movement is dated today.
        EXPECT_EQ(t.Row("SELECT DOCUMENTO, IIF(DT_MOVIMENTO = CAST('TODAY' AS DATE), 1, 0) FROM MVGERAL"),
                  Hoje("ddmmyyyy") + "|1");
    }
}

TEST(PGravaEstoqueProduto, AnErrorReachesTheCallerAndWritesNothing)
{
    TTestDatabase t;
    TConversao conversao(t.Db());
    // Only the company differs from the call that succeeds in the test above, so "123" is what
    // provokes the error.
    EXPECT_THROW(conversao.PGravaEstoqueProduto(t.Db(), "123", "000001", 1, 1, 1), EDatabaseError);
    // The commit makes the zero below meaningful: a row left pending by the failed call would now
    // be visible to the count.
    t.Db().DefaultTransaction().Commit();
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM MVGERAL"), "0");
}

TEST(PGravaEstoqueProduto, ANumberThatIsNotFiniteIsRefusedNamingItsColumn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A single argument is not finite in each case and the others are 1, so the message must name
    // the column of that very argument.
    struct Case {
        double estoque, custo, medio;
        const char* erro;
    } cases[] = {
        {nan, 1, 1, "O valor de QUANTIDADE não é um número finito (NAN)."},
        {1, inf, 1, "O valor de PRECOCUSTO não é um número finito (INF)."},
        {1, 1, -inf, "O valor de PRECOMEDIO não é um número finito (-INF)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.erro);
        TTestDatabase t;
        TConversao conversao(t.Db());
        // Stays empty if nothing is thrown, and then the comparison with the expected message
        // fails.
        QString erro;
        try {
            conversao.PGravaEstoqueProduto(t.Db(), "01", "000001", c.estoque, c.custo, c.medio);
        } catch (const EConvertError& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, QString::fromUtf8(c.erro));
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM MVGERAL"), "0");
    }
}
