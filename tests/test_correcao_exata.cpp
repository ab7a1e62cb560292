/*
 * Checks that the correction gives the same result whether it writes in a block or with one
 * statement per product, on several schema shapes and with triggers or other connections
 * interfering. Corrige runs ExecutaCorrecao with the chosen way of writing and a recorder of the
 * corrected products, and Estado turns both tables into one text to compare. Formatos crosses
 * schema shapes with the two ways; Caminhos keeps to one written schema and adds the block on a
 * schema with unique codes. The failure tests expect the label to stop at the failing product and
 * the tables to be as before the run.
 */
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "controllers/ClassesConversaoController.h"
#include "controllers/ProdutoCorrigido.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "support/CorrectedProducts.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"

// The database decides, product by product in walk order, which products lack their
// detail row: whatever the shape of a store's database and whatever its triggers do, the
// run ends as walking the products one at a time would, by either way of writing.
namespace {

using Access = TTestDatabase::Access;

// Every PRODUTO and PRODUTODETALHE row, blanks that CHAR columns pad with taken off and
// numbers in hundredths (-1 for none).
QString Estado(const TTestDatabase& t)
{
    // Products come first, then a bar, then the detail rows. A seeded product reads 000001:000:100
    // and a corrected one 000002:060:3525, the last number being 35,25 in hundredths. LIST over no
    // rows gives null, so a text that ends at the bar means there is no detail row. RDB$DB_KEY
    // settles the order of product rows that share a code.
    return t.Row("SELECT (SELECT LIST(L, ' / ') FROM (SELECT TRIM(CODPROD) || ':' || COALESCE(TRIM(CODTRIBUT00), '-') "
                 "|| ':' || CAST(COALESCE(LUCROSUBSTRIB * 100, -1) AS INTEGER) AS L FROM PRODUTO "
                 "ORDER BY CODPROD, RDB$DB_KEY)), "
                 "(SELECT LIST(L, ' / ') FROM (SELECT TRIM(CODPROD) || ':' || COALESCE(TRIM(CODCSOSN), '-') || ':' "
                 "|| CAST(COALESCE(ALIQPIS * 100, -1) AS INTEGER) AS L FROM PRODUTODETALHE ORDER BY CODPROD)) "
                 "FROM RDB$DATABASE");
}

// How many times the connection has waited for a row another transaction held.
QString EsperasPorLinha(TIBDatabase& db)
{
    TIBQuery q(&db);
    q.SQL().SetText("SELECT S.MON$RECORD_WAITS FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS S "
                    "ON S.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    q.Open();
    const QString esperas = q.Fields(0).AsString();
    q.Close();
    // Firebird keeps one snapshot of the monitoring tables for the length of a transaction, so
    // ending it here lets a later call read fresh counts. It also leaves no transaction open
    // behind the reading.
    db.DefaultTransaction().Rollback();
    return esperas;
}

// One way of running the correction. PorProduto goes into the run's options, CodigoUnico only
// chooses the schema the test database is built with, and Nome becomes part of the test's name.
struct TCaminho {
    const char* Nome;
    bool PorProduto;
    bool CodigoUnico = false;  // on a database that keeps each code on one row
};
// The keyed path is left out of this list because Formatos seeds 000002 on two rows, which a
// schema with one row per code cannot hold. Tests that use the longer list must seed distinct
// codes or skip the keyed path.
const TCaminho kCaminhos[] = {{"block", false}, {"perproduct", true}};
const TCaminho kCaminhosEChave[] = {{"block", false}, {"perproduct", true}, {"keyedblock", false, true}};

class Exata : public ::testing::Test {
protected:
    Exata() { FormatSettings() = BrazilianFormatSettings(); }

    // The recorder is emptied first because some tests call this several times and compare the
    // whole summary or index into it. The options hold a pointer to it, so it is a fixture member
    // that is still there when the test reads it after the run.
    TResultadoCorrecao Corrige(TTestDatabase& t, bool atualiza, bool porProduto, const TStringList& p = TypicalList())
    {
        registro = TCorrectedProducts();
        TOpcoesCorrecao opcoes;
        opcoes.PorProduto = porProduto;
        opcoes.Corrigidos = &registro;
        return TClassesConversaoController().ExecutaCorrecao(p, atualiza, t.Db(), t.Db().DefaultTransaction(), gauge,
                                                             label, opcoes);
    }

    TFormatSettingsGuard formatos;
    TMessageRecorder caixas;
    TRecordingGauge gauge;
    TRecordingLabel label;
    TCorrectedProducts registro;
};

class Formatos : public Exata, public ::testing::WithParamInterface<std::tuple<TSchemaShape, TCaminho>> {
protected:
    const TSchemaShape& Formato() const { return std::get<0>(GetParam()); }
    bool PorProduto() const { return std::get<1>(GetParam()).PorProduto; }
};

}  // namespace

TEST_P(Formatos, TheIncompleteProductsGetTheirRowAndTheirColumnsTheOthersNothing)
{
    TTestDatabase t(Access::Embedded, Formato());
    t.SeedProducts({"000001", "000002", "000003", "000002"}, {"000001"});
    const TResultadoCorrecao r = Corrige(t, true, PorProduto());
    ASSERT_TRUE(r.Concluida) << r.Mensagem;
    // 000001 is complete, so two codes remain. Detalhes counts one detail row for each of them, 2,
    // while Produtos counts the product rows updated: two for 000002 and one for 000003, 3 in all.
    EXPECT_EQ(r.Contagem.Detalhes, 2);
    EXPECT_EQ(r.Contagem.Produtos, 3);
    EXPECT_EQ(Estado(t), "000001:000:100 / 000002:060:3525 / 000002:060:3525 / 000003:060:3525|"
                         "000001:OLD:-1 / 000002:102:65 / 000003:102:65");
    // Each entry is the position in the walk, the code and the number of product rows written. The
    // second row of 000002, fourth in the walk, has no entry of its own because it was written
    // with the first at position 2.
    EXPECT_EQ(registro.Summary(), (QStringList{"2:000002:2", "3:000003:1"}));
    // Index 1 is 000003, the second product corrected. Antes and Depois follow the order of the
    // tax columns, so 0 is CODTRIBUT00 and 2 is LUCROSUBSTRIB.
    const TLinhaCorrigida& linha = registro.All.at(1).Linhas.at(0);
    EXPECT_TRUE(linha.TemAntes && linha.TemDepois);
    EXPECT_EQ(linha.Antes[0].DisplayText().trimmed(), "000");
    EXPECT_EQ(linha.Depois[0].DisplayText().trimmed(), "060");
    EXPECT_EQ(linha.Depois[2].DisplayText(), "35,25");
    EXPECT_FALSE(registro.All.at(1).ChaveDetalhe.isEmpty());
}

TEST_P(Formatos, ACodeIsWrittenBackExactlyAsPRODUTOHoldsIt)
{
    TTestDatabase t(Access::Embedded, Formato());
    // Accented letters, an apostrophe, a short code and the longer one it pads to.
    t.SeedProducts({QString::fromUtf8("AÇÃO1"), "D'OR", "12", "000012"}, {"000012"});
    // Sets the complete product apart from the others. If 12 were matched with 000012, it would
    // count as complete and get no row, or the 040 here would be overwritten; the expected state
    // has 12 corrected and 000012 still at 040 and OLD.
    t.Exec("UPDATE PRODUTO SET CODTRIBUT00 = '040' WHERE CODPROD = '000012'");
    const TResultadoCorrecao r = Corrige(t, true, PorProduto());
    ASSERT_TRUE(r.Concluida) << r.Mensagem;
    EXPECT_EQ(Estado(t), QString::fromUtf8("000012:040:100 / 12:060:3525 / AÇÃO1:060:3525 / D'OR:060:3525|"
                                           "000012:OLD:-1 / 12:102:65 / AÇÃO1:102:65 / D'OR:102:65"));
    EXPECT_EQ(registro.Summary(), (QStringList{QString::fromUtf8("1:AÇÃO1:1"), "2:D'OR:1", "3:12:1"}));
}

TEST_P(Formatos, ARowTheDatabaseCountsAsEqualMakesTheProductComplete)
{
    TTestDatabase t(Access::Embedded, Formato());
    t.SeedProducts({"AB0001", "AB0002"}, {});
    t.Exec("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) VALUES ('ab0001', 'OLD')");
    const TResultadoCorrecao r = Corrige(t, true, PorProduto());
    ASSERT_TRUE(r.Concluida) << r.Mensagem;
    // Under a collation that ignores case, 'ab0001' is AB0001's row; otherwise it is not.
    const bool ignoraCaixa = Formato().DetailCodeCollation != nullptr;
    // AB0002 lacks its row under either collation, so the count is 1 when ab0001 completes AB0001
    // and 2 when it does not.
    EXPECT_EQ(r.Contagem.Detalhes, ignoraCaixa ? 1 : 2);
    EXPECT_EQ(t.Scalar("SELECT TRIM(CODTRIBUT00) FROM PRODUTO WHERE CODPROD = 'AB0001'"), ignoraCaixa ? "000" : "060");
}

INSTANTIATE_TEST_SUITE_P(Casos, Formatos,
                         ::testing::Combine(::testing::ValuesIn(SchemaShapes()), ::testing::ValuesIn(kCaminhos)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Nome;
                         });

namespace {

class Caminhos : public Exata, public ::testing::WithParamInterface<TCaminho> {
protected:
    bool PorProduto() const { return GetParam().PorProduto; }
    const TSchemaShape& Forma() const { return GetParam().CodigoUnico ? KeyedSchema() : WrittenSchema(); }
};

}  // namespace

TEST_P(Caminhos, ATriggerThatGivesALaterProductItsRowMakesThatProductComplete)
{
    TTestDatabase t(Access::Embedded, Forma());
    t.SeedProducts({"000001", "000002", "000003", "000004"});
    // Updating 000001 gives 000003 its detail row while the walk is still at the first product. A
    // list of incomplete products drawn up before the walk would still hold 000003; asked at its
    // turn it is complete, so it keeps 000 and the trigger's TRG and the summary goes from 2 to 4.
    t.Exec("CREATE TRIGGER DA_LINHA_AO_3 FOR PRODUTO AFTER UPDATE AS BEGIN "
           "IF (NEW.CODPROD = '000001') THEN INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) VALUES ('000003', 'TRG'); "
           "END");
    const TResultadoCorrecao r = Corrige(t, true, PorProduto());
    ASSERT_TRUE(r.Concluida) << r.Mensagem;
    EXPECT_EQ(Estado(t), "000001:060:3525 / 000002:060:3525 / 000003:000:100 / 000004:060:3525|"
                         "000001:102:65 / 000002:102:65 / 000003:TRG:-1 / 000004:102:65");
    EXPECT_EQ(registro.Summary(), (QStringList{"1:000001:1", "2:000002:1", "4:000004:1"}));
}

TEST_P(Caminhos, ATriggerThatTakesALaterProductsRowAwayMakesThatProductIncomplete)
{
    TTestDatabase t(Access::Embedded, Forma());
    t.SeedProducts({"000001", "000002", "000003"}, {"000003"});
    // The opposite case: 000003 starts complete and loses its row when the detail row of 000001
    // goes in, so it must be corrected too, which makes three detail rows.
    t.Exec("CREATE TRIGGER TIRA_LINHA_DO_3 FOR PRODUTODETALHE AFTER INSERT AS BEGIN "
           "IF (NEW.CODPROD = '000001') THEN DELETE FROM PRODUTODETALHE WHERE CODPROD = '000003'; END");
    const TResultadoCorrecao r = Corrige(t, true, PorProduto());
    ASSERT_TRUE(r.Concluida) << r.Mensagem;
    EXPECT_EQ(Estado(t), "000001:060:3525 / 000002:060:3525 / 000003:060:3525|"
                         "000001:102:65 / 000002:102:65 / 000003:102:65");
    EXPECT_EQ(r.Contagem.Detalhes, 3);
}

TEST_P(Caminhos, AValueThatDoesNotConvertIsReportedAtTheFirstProductThatNeedsIt)
{
    TTestDatabase t(Access::Embedded, Forma());
    t.SeedProducts({"000001", "000002", "000003", "000004"}, {"000001", "000002"});
    TStringList p = TypicalList();
    p.SetValues("ALIQPIS", "7,,5");
    TClassesConversaoController controller;
    TOpcoesCorrecao opcoes;
    opcoes.PorProduto = PorProduto();
    const TResultadoCorrecao r = controller.ExecutaCorrecao(p, true, t.Db(), t.Db().DefaultTransaction(), gauge, label,
                                                            opcoes);
    EXPECT_FALSE(r.Concluida);
    EXPECT_EQ(r.Mensagem, QString::fromUtf8("Ocorreu um erro durante a correção dos dados! Motivo: "
                                            "'7,,5' is not a valid floating point value"));
    EXPECT_EQ(label.Caption(), "Corrigindo Produtos - Registro 3 de 4");
    // Two products were passed before the failure at the third. ExecutaCorrecao leaves the gauge
    // where the walk stopped, unlike FEfetuaConversao, after which it reads 0.
    EXPECT_EQ(gauge.Position(), 2);
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTODETALHE"), "2");

    // With every product complete, the same value is never converted.
    t.Exec("INSERT INTO PRODUTODETALHE (CODPROD) SELECT CODPROD FROM PRODUTO WHERE CODPROD > '000002'");
    EXPECT_TRUE(
        controller.ExecutaCorrecao(p, true, t.Db(), t.Db().DefaultTransaction(), gauge, label, opcoes).Concluida);
}

TEST_P(Caminhos, ATriggersAccentedRefusalIsReadAsWrittenAtTheProductThatFailed)
{
    for (const char* charset : {"WIN1252", "UTF8", "NONE"}) {
        SCOPED_TRACE(charset);
        TTestDatabase t(Access::Embedded, Forma());
        t.SeedProducts({"000001", "000002", "000003"});
        t.Exec(QString::fromUtf8("CREATE EXCEPTION INVALIDO 'Produto inválido'"));
        t.Exec(QString::fromUtf8("CREATE TRIGGER RECUSA FOR PRODUTO BEFORE UPDATE AS BEGIN IF (NEW.CODPROD = '000002') "
                                 "THEN EXCEPTION INVALIDO 'Produto não é válido: ' || NEW.CODPROD; END"));
        // The character set is taken up when a connection is made, so the database is closed and
        // opened again. The exception and the trigger are created before that, over the first
        // connection, so their text is stored alike in each round.
        t.Db().Close();
        t.Db().SetParam("lc_ctype", charset);
        t.Db().Open();
        const TResultadoCorrecao r = Corrige(t, true, PorProduto());
        EXPECT_FALSE(r.Concluida);
        EXPECT_TRUE(r.Mensagem.contains(QString::fromUtf8("Produto não é válido: 000002"))) << r.Mensagem;
        EXPECT_TRUE(r.Mensagem.contains("At trigger 'RECUSA'")) << r.Mensagem;
        // The trigger's place in the error stays for the user, but a line about the block must not
        // reach the message, since it would differ between the two ways of writing.
        EXPECT_FALSE(r.Mensagem.contains("At block")) << r.Mensagem;
        EXPECT_EQ(label.Caption(), "Corrigindo Produtos - Registro 2 de 3");
        EXPECT_EQ(gauge.Position(), 1);
        EXPECT_EQ(Estado(t), "000001:000:100 / 000002:000:100 / 000003:000:100|");
    }
}

TEST_P(Caminhos, ARowAnotherProgramHoldsEndsTheRunWithinTheWaitNamingTheProduct)
{
    TTestDatabase t(Access::Embedded, Forma());
    t.SeedProducts({"000001", "000002", "000003"});
    // A till with product 000002 in an open transaction that never ends.
    const std::unique_ptr<TIBDatabase> caixa = t.Connect();
    // The update holds the row through a second connection for as long as that transaction stays
    // open. The query points into caixa, and reverse order of destruction takes it down before the
    // connection and the connection before the test database.
    TIBQuery venda(caixa.get());
    venda.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM VENDA' WHERE CODPROD = '000002'");
    venda.ExecSQL();

    t.Db().DefaultTransaction().SetLockTimeout(2);
    QElapsedTimer relogio;
    relogio.start();
    const TResultadoCorrecao r = Corrige(t, true, PorProduto());
    // The upper bound shows that the wait ends, and the lower one that the run did wait for the
    // row instead of failing at once. Both leave room around the two seconds set above.
    EXPECT_LT(relogio.elapsed(), 10000);
    EXPECT_GE(relogio.elapsed(), 1000);
    EXPECT_FALSE(r.Concluida);
    EXPECT_TRUE(r.Mensagem.contains(QString::fromUtf8("O produto \"000002\" está em uso por outro programa")))
        << r.Mensagem;
    EXPECT_TRUE(r.Mensagem.contains("2 segundos")) << r.Mensagem;
    EXPECT_TRUE(r.Mensagem.contains("Nada foi gravado")) << r.Mensagem;
    EXPECT_EQ(label.Caption(), "Corrigindo Produtos - Registro 2 de 3");
    EXPECT_FALSE(t.Db().DefaultTransaction().Active());
    // One wait: the held row is not tried again to name the product.
    EXPECT_EQ(EsperasPorLinha(t.Db()), "1");
    // Frees the row before the tables are read back. The 000:100 of 000001, which comes before the
    // held product, then shows that its update was undone with the rest.
    caixa->DefaultTransaction().Rollback();
    EXPECT_EQ(Estado(t), "000001:000:100 / 000002:000:100 / 000003:000:100|");
}

// Whichever step of a product fails (its question, the update of one of its rows, its
// detail row's insert), the run stops there naming that product, and nothing is kept.
TEST_P(Caminhos, EachFailureIsNamedAtTheProductWhoseQuestionOrWritesFailed)
{
    struct TFalha {
        const char* Nome;
        QStringList Completos;  // a complete product between the last written and the failure
        std::vector<const char*> Ddl;
        const char* Erro;      // in the message
        const char* Registro;  // the label's product
        bool IndiceSimples;    // needs the code's plain index: a code on two rows, a wider code
    };
    // The unique-rate cases first set ALIQISS to 101, 102 and so on, so the index can be created.
    // The run writes 2 into each row it updates: 000001 takes it, 000002 is complete, and 000003
    // collides, hence 3 de 4. In the last case the second row of 000001 is inserted after that
    // UPDATE, because otherwise both rows would hold 101 and the index would be refused. There the
    // collision comes in the fifth row, but the label keeps the position of the product's first
    // row, 1 de 5.
    const TFalha falhas[] = {
        {"a code too long for the detail row",
         {"000002"},
         {"ALTER TABLE PRODUTO ALTER CODPROD TYPE VARCHAR(10)",
          "UPDATE PRODUTO SET CODPROD = '0000000003' WHERE CODPROD = '000003'"},
         "string right truncation",
         "3 de 4",
         true},
        {"a row's update",
         {"000002"},
         {"CREATE TRIGGER RECUSA FOR PRODUTO BEFORE UPDATE AS BEGIN IF (NEW.CODPROD = '000003') THEN "
          "EXCEPTION RECUSADO; END"},
         "Recusado",
         "3 de 4",
         false},
        {"the detail row's insert",
         {"000002"},
         {"CREATE TRIGGER RECUSA FOR PRODUTODETALHE BEFORE INSERT AS BEGIN "
          "IF (NEW.CODPROD = '000003') THEN EXCEPTION RECUSADO; END"},
         "Recusado",
         "3 de 4",
         false},
        {"the update of a code's second row",
         {"000001"},
         {"INSERT INTO PRODUTO (CODPROD, CODTRIBUT00, DESCRICAO) VALUES ('000002', '000', 'SEGUNDA')",
          "CREATE TRIGGER RECUSA FOR PRODUTO BEFORE UPDATE AS BEGIN IF (OLD.DESCRICAO = 'SEGUNDA') THEN "
          "EXCEPTION RECUSADO; END"},
         "Recusado",
         "2 de 5",
         true},
        // Without a trigger: the rate the update writes may stand in one row only.
        {"a unique rate, in the second product's update",
         {"000002"},
         {"UPDATE PRODUTO SET ALIQISS = 100 + CAST(CODPROD AS INTEGER)",
          "CREATE UNIQUE INDEX ISS_UNICO ON PRODUTO (ALIQISS)"},
         "ISS_UNICO",
         "3 de 4",
         false},
        {"a unique rate, in the update of a code's second row, before the next product's",
         {},
         {"UPDATE PRODUTO SET ALIQISS = 100 + CAST(CODPROD AS INTEGER)",
          "INSERT INTO PRODUTO (CODPROD, CODTRIBUT00, DESCRICAO) VALUES ('000001', '000', 'SEGUNDA')",
          "CREATE UNIQUE INDEX ISS_UNICO ON PRODUTO (ALIQISS)"},
         "ISS_UNICO",
         "1 de 5",
         true},
    };
    for (const TFalha& falha : falhas) {
        // Passes over this case alone, so the keyed path still runs those that need neither a
        // repeated code nor a wider code column.
        if (falha.IndiceSimples && GetParam().CodigoUnico)
            continue;
        SCOPED_TRACE(falha.Nome);
        TTestDatabase t(Access::Embedded, Forma());
        t.SeedProducts({"000001", "000002", "000003", "000004"}, falha.Completos);
        // Created before the case's own statements because several of their triggers name it.
        t.Exec("CREATE EXCEPTION RECUSADO 'Recusado'");
        for (const char* ddl : falha.Ddl)
            t.Exec(QString::fromLatin1(ddl));
        // Taken after the case's statements, since some of them add a product row or change a
        // code. Taken earlier, it would differ from the end state even when the run kept nothing.
        const QString antes = Estado(t);
        const TResultadoCorrecao r = Corrige(t, true, PorProduto());
        EXPECT_FALSE(r.Concluida);
        EXPECT_TRUE(r.Mensagem.contains(QLatin1String(falha.Erro))) << r.Mensagem;
        EXPECT_EQ(label.Caption(), QStringLiteral("Corrigindo Produtos - Registro ") + QLatin1String(falha.Registro));
        EXPECT_EQ(Estado(t), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Caminhos, ::testing::ValuesIn(kCaminhosEChave),
                         [](const auto& info) { return std::string(info.param.Nome); });

TEST_F(Exata, OneStatementPerProductThroughTheLocalServer)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    // Repeats the correction for each schema shape, with one complete product, a plain code and an
    // accented one, always with one statement per product.
    for (const TSchemaShape& formato : SchemaShapes()) {
        SCOPED_TRACE(formato.Name);
        TTestDatabase t(Access::Server, formato);
        t.SeedProducts({"000001", "000002", QString::fromUtf8("AÇÃO1")}, {"000001"});
        const TResultadoCorrecao r = Corrige(t, true, true);
        ASSERT_TRUE(r.Concluida) << r.Mensagem;
        EXPECT_EQ(Estado(t), QString::fromUtf8("000001:000:100 / 000002:060:3525 / AÇÃO1:060:3525|"
                                               "000001:OLD:-1 / 000002:102:65 / AÇÃO1:102:65"));
    }
}

TEST_F(Exata, TheServersVersionIsKnownOnceTheDatabaseIsOpen)
{
    TTestDatabase t;
    EXPECT_TRUE(t.Db().ServerVersion().AtLeast(3, 0)) << t.Db().ServerVersion().Text;
    EXPECT_FALSE(t.Db().ServerVersion().AtLeast(99, 0));
}

namespace {

// The watched walk meets a code's second row and starts again with the look-ups; a later
// product another program holds then fails that second walk: the run ends as a failure,
// rolled back whole, never as a committed success.
TEST_F(Exata, AFailureOfTheWalkStartedAgainEndsAsAFailureRolledBack)
{
    TTestDatabase t(Access::Embedded, WrittenSchema());
    // The first walk writes 000005 and 000006 and meets the second 000005 at position 3, which
    // makes it start again. The held row belongs to 000007 at position 4, so the first walk does
    // not get that far and the wait falls in the second one.
    t.SeedProducts({"000005", "000006", "000005", "000007"});
    const QString antes = Estado(t);
    const std::unique_ptr<TIBDatabase> caixa = t.Connect();
    TIBQuery venda(caixa.get());
    venda.SQL().SetText("UPDATE PRODUTO SET DESCRICAO = 'EM VENDA' WHERE CODPROD = '000007'");
    venda.ExecSQL();
    t.Db().DefaultTransaction().SetLockTimeout(1);

    const TResultadoCorrecao r = Corrige(t, true, false);

    EXPECT_FALSE(r.Concluida);
    EXPECT_TRUE(r.Mensagem.contains(QString::fromUtf8("O produto \"000007\" está em uso por outro programa")))
        << r.Mensagem;
    EXPECT_FALSE(t.Db().DefaultTransaction().Active());
    caixa->DefaultTransaction().Rollback();
    EXPECT_EQ(Estado(t), antes) << "written past the failure";
}

}  // namespace

namespace {

// A till that gave product 000002 its detail row in a transaction still open: the run's
// insert of that row waits for the till, and ends saying the product is in use by another
// program, as for a held product row, not with the engine's key-violation text.
TEST_P(Caminhos, ADetailRowAnotherProgramHoldsEndsTheRunSayingTheProductIsInUse)
{
    TTestDatabase t(Access::Embedded, Forma());
    t.SeedProducts({"000001", "000002", "000003"});
    const QString antes = Estado(t);
    const std::unique_ptr<TIBDatabase> caixa = t.Connect();
    TIBQuery venda(caixa.get());
    // The row is not committed, so the run does not see it and takes 000002 as incomplete. Its own
    // insert of the same code then waits for this transaction and gives up after the one second
    // set below.
    venda.SQL().SetText("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN) VALUES ('000002', 'CXA')");
    venda.ExecSQL();
    t.Db().DefaultTransaction().SetLockTimeout(1);

    const TResultadoCorrecao r = Corrige(t, true, PorProduto());

    EXPECT_FALSE(r.Concluida);
    EXPECT_TRUE(r.Mensagem.contains(QString::fromUtf8("O produto \"000002\" está em uso por outro programa (por "
                                                      "exemplo, um caixa com uma venda aberta) e não foi liberado "
                                                      "em 1 segundo. Nada foi gravado")))
        << r.Mensagem;
    EXPECT_FALSE(t.Db().DefaultTransaction().Active());
    // Undoing the other connection's insert removes its CXA row, so the tables can be compared
    // with the state taken before it.
    caixa->DefaultTransaction().Rollback();
    EXPECT_EQ(Estado(t), antes);
}

}  // namespace
