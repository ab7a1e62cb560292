/*
 * Writes TConverteProdutoDetalhe records to a test database and compares what was stored, as text.
 * A test fills the record through its setters, then calls ExecutaSql to insert it or
 * AtualizaProdutoDetalhe to update the row with its code; success empties the record, so the code
 * must be set again before the next call. Neither call commits: the tests that read back through
 * Row, which uses a connection of its own, commit the default transaction first. FormatSettings is
 * shared by the whole process, so a test that changes it holds a guard.
 */
#include <gtest/gtest.h>

#include <limits>

#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/Errors.h"
#include "support/TestSupport.h"

namespace {

// Joins the columns of the first matching row with bars, in table order. A missing row gives
// "none", which can't be confused with a row of empty columns, since that still has its bars.
QString Row(const TTestDatabase& t, const QString& cod)
{
    auto db = t.Connect();
    TIBQuery q(db.get());
    q.SQL().SetText("SELECT * FROM PRODUTODETALHE WHERE CODPROD = :C");
    q.ParamByName("C").SetAsString(cod);
    q.Open();
    if (q.Eof())
        return "none";
    QStringList values;
    for (int i = 0; i < q.FieldCount(); ++i)
        values << q.Fields(i).AsString();
    return values.join('|');
}

// Gives the columns different values so that a swap shows up in Row; only CODPROMOCAO and
// ALIQCOFINSENT share one, 3.
void Fill(TConverteProdutoDetalhe& d)
{
    d.SetCODPROD("000123");
    d.SetCONTROLERECEITUARIO("S");
    d.SetCODIGOATIVIDADE("ATIV");
    d.SetCODIGOLISTASERVICO("LISTA");
    d.SetESPELHOMERCSERV("M");
    d.SetIMPORTADOPORTOSEGURO("N");
    d.SetCODPROMOCAO(3);
    d.SetALIQPIS(1.65);
    d.SetPIS_CST("01");
    d.SetPISENT_CST("50");
    d.SetPIS_ST(4);
    d.SetPISENT_ST(5);
    d.SetALIQCOFINS(7.6);
    d.SetCOFINS_CST("02");
    d.SetCOFINSENT_CST("51");
    d.SetCOFINS_ST(6);
    d.SetCOFINSENT_ST(7);
    d.SetCODCSOSN("102");
    d.SetPRECOMAXVENDA(99.9);
    d.SetPONTOBONUS(8);
    d.SetALIQPISENT(0.65);
    d.SetALIQCOFINSENT(3);
}

}  // namespace

TEST(ProdutoDetalhe, CreationSetsTheShortDatePattern)
{
    TFormatSettingsGuard guard;
    FormatSettings().ShortDatePattern = "yyyy-mm-dd";
    // Never connected: the constructor alone has to set the pattern, without touching the
    // database.
    TIBDatabase unconnected;
    TConverteProdutoDetalhe d(unconnected);
    EXPECT_EQ(FormatSettings().ShortDatePattern, "dd/mm/yyyy");
}

TEST(ProdutoDetalhe, ARecordWrittenRightAfterCreationStoresEmptyValues)
{
    TTestDatabase t;
    TConverteProdutoDetalhe d(t.Db());
    EXPECT_TRUE(d.ExecutaSql());
    t.Db().DefaultTransaction().Commit();
    // Texts are stored as '' and numbers as 0. The code is '' too and not NULL, or the equality in
    // Row would not find it.
    EXPECT_EQ(Row(t, ""), "||||||0|0|||0|0|0|||0|0||0|0|0|0");
}

TEST(ProdutoDetalhe, InsertStoresEveryFieldInItsColumnAndEmptiesTheRecord)
{
    TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = ',';
    TTestDatabase t;
    TConverteProdutoDetalhe d(t.Db());
    Fill(d);
    // An apostrophe ends a text literal in SQL, so this value only arrives whole if it is escaped
    // or bound.
    d.SetCODIGOATIVIDADE("D'AGUA");
    EXPECT_TRUE(d.ExecutaSql());
    t.Db().DefaultTransaction().Commit();
    // Columns in table order: CODPROD, CONTROLERECEITUARIO, CODIGOATIVIDADE, CODIGOLISTASERVICO, ESPELHOMERCSERV,
    // IMPORTADOPORTOSEGURO, CODPROMOCAO, ALIQPIS, PIS_CST, PISENT_CST, PIS_ST, PISENT_ST, ALIQCOFINS, COFINS_CST,
    // COFINSENT_CST, COFINS_ST, COFINSENT_ST, CODCSOSN, PRECOMAXVENDA, PONTOBONUS, ALIQPISENT, ALIQCOFINSENT.
    EXPECT_EQ(Row(t, "000123"), "000123|S|D'AGUA|LISTA|M|N|3|1,65|01|50|4|5|7,6|02|51|6|7|102|99,9|8|0,65|3");
    // A successful insert leaves nothing behind that could leak into the next record filled in the
    // same object.
    EXPECT_EQ(d.CodProd(), "");
    EXPECT_EQ(d.CodCSOSN(), "");
    EXPECT_EQ(d.AliqPis(), 0);
    EXPECT_EQ(d.PontoBonus(), 0);
    EXPECT_EQ(d.AliqCofinsEnt(), 0);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
}

TEST(ProdutoDetalhe, RatesAreWrittenWithAFullStopWhateverTheLocale)
{
    TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = ',';
    TTestDatabase t;
    TConverteProdutoDetalhe d(t.Db());
    d.SetCODPROD("000001");
    d.SetALIQPIS(1.65);
    d.ExecutaSql();
    // The insert emptied the record, so ALIQPIS is 0 by now. The update writes that 0 over the
    // stored 1.65, which shows that it covers fields that were not set again.
    d.SetCODPROD("000001");
    d.SetALIQCOFINS(1.65);
    d.AtualizaProdutoDetalhe();
    t.Db().DefaultTransaction().Commit();
    EXPECT_EQ(t.Scalar("SELECT ALIQPIS FROM PRODUTODETALHE"), "0");
    EXPECT_EQ(t.Scalar("SELECT ALIQCOFINS FROM PRODUTODETALHE"), "1,65");
}

TEST(ProdutoDetalhe, UpdateOverwritesAllButTheKeyAndIgnoresAMissingCode)
{
    TTestDatabase t;
    TConverteProdutoDetalhe d(t.Db());
    d.SetCODPROD("000123");
    d.ExecutaSql();
    Fill(d);
    EXPECT_TRUE(d.AtualizaProdutoDetalhe());
    EXPECT_EQ(d.CodProd(), "");
    d.SetCODPROD("999999");
    d.SetCODCSOSN("900");
    // No row has this code: the update matches nothing, still returns true and inserts nothing, so
    // the count stays 1.
    EXPECT_TRUE(d.AtualizaProdutoDetalhe());
    t.Db().DefaultTransaction().Commit();
    EXPECT_EQ(Row(t, "000123"), "000123|S|ATIV|LISTA|M|N|3|1.65|01|50|4|5|7.6|02|51|6|7|102|99.9|8|0.65|3");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "1");
}

TEST(ProdutoDetalhe, ARejectedInsertRaisesAndKeepsTheValues)
{
    TTestDatabase t;
    TConverteProdutoDetalhe d(t.Db());
    d.SetCODPROD("1234567");
    d.SetCODCSOSN("102");
    EXPECT_THROW(d.ExecutaSql(), EDatabaseError);
    // Unlike a success, a failure keeps the record, so the caller can still tell which product was
    // rejected.
    EXPECT_EQ(d.CodProd(), "1234567");
    EXPECT_EQ(d.CodCSOSN(), "102");
}

TEST(ProdutoDetalhe, ARateThatIsNotFiniteIsRefusedNamingItsColumn)
{
    struct Case {
        const char* label;
        bool insert;
        double rate;
        const char* error;
    } cases[] = {
        {"insert", true, std::numeric_limits<double>::quiet_NaN(), "O valor de ALIQPIS não é um número finito (NAN)."},
        {"update", false, -std::numeric_limits<double>::infinity(),
         "O valor de ALIQPIS não é um número finito (-INF)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TTestDatabase t;
        // The row the update case aims at; its rate of 1 must survive the refusal.
        t.Exec("INSERT INTO PRODUTODETALHE (CODPROD, ALIQPIS) VALUES ('000002', 1)");
        TConverteProdutoDetalhe d(t.Db());
        d.SetCODPROD(c.insert ? "000001" : "000002");
        d.SetALIQPIS(c.rate);
        QString error;
        try {
            c.insert ? d.ExecutaSql() : d.AtualizaProdutoDetalhe();
        } catch (const EConvertError& e) {
            error = e.Message();
        }
        // If nothing is thrown, error stays empty and this comparison fails.
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        EXPECT_EQ(Row(t, "000001"), "none");
        EXPECT_EQ(t.Scalar("SELECT ALIQPIS FROM PRODUTODETALHE WHERE CODPROD = '000002'"), "1");
    }
}

TEST(ProdutoDetalhe, LimpaTabelaDeletesEveryRowAndCommits)
{
    TTestDatabase t;
    t.Exec("INSERT INTO PRODUTODETALHE (CODPROD) VALUES ('000001')");
    t.Exec("INSERT INTO PRODUTODETALHE (CODPROD) VALUES ('000002')");
    TConverteProdutoDetalhe d(t.Db());
    d.LimpaTabela();
    // LimpaTabela ends its own transaction, so the test has nothing to commit.
    EXPECT_FALSE(t.Db().DefaultTransaction().Active());
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "0");
}
