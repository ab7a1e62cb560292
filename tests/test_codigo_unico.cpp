#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "controllers/ClassesConversaoController.h"
#include "controllers/CodigoProduto.h"
#include "controllers/ProdutoCorrigido.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "support/CorrectedProducts.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"

// Where the database keeps each product code on one row, the block writes a product
// through the row its walk has just read; anywhere else a unique-looking index must not
// lead it to skip a product's other rows.
namespace {

using Access = TTestDatabase::Access;

struct TIndiceCodigo {
    const char* Nome;
    std::vector<const char*> Ddl;  // on the schema as written (a plain index on the code)
    bool Unico;
};

const TIndiceCodigo kIndices[] = {
    {"PlainIndex", {}, false},
    {"PrimaryKey",
     {"DROP INDEX PRODUTO_CODPROD", "ALTER TABLE PRODUTO ADD CONSTRAINT PK_PRODUTO PRIMARY KEY (CODPROD)"},
     true},
    {"UniqueConstraint", {"ALTER TABLE PRODUTO ADD CONSTRAINT UQ_PRODUTO UNIQUE (CODPROD)"}, true},
    {"UniqueDescendingIndex", {"CREATE UNIQUE DESCENDING INDEX PRODUTO_CODPROD_U ON PRODUTO (CODPROD)"}, true},
    {"UniqueIndexMadeInactive",
     {"CREATE UNIQUE INDEX PRODUTO_CODPROD_U ON PRODUTO (CODPROD)", "ALTER INDEX PRODUTO_CODPROD_U INACTIVE"},
     false},
    {"UniqueOverTheCodeAndAnotherColumn",
     {"CREATE UNIQUE INDEX PRODUTO_CODPROD_U ON PRODUTO (CODPROD, TIPOPROD)"},
     false},
    {"UniqueOverAnExpressionOfTheCode",
     {"CREATE UNIQUE INDEX PRODUTO_CODPROD_U ON PRODUTO COMPUTED BY (UPPER(CODPROD))"},
     false},
    {"UniqueOverAnotherColumn", {"CREATE UNIQUE INDEX PRODUTO_DESCRICAO_U ON PRODUTO (DESCRICAO)"}, false},
};

class IndiceCodigo : public ::testing::TestWithParam<TIndiceCodigo> {};

// A product as text, with each key checked against the row it names now.
QString Descreve(const TTestDatabase& t, const TProdutoCorrigido& p)
{
    const QString detalhe = t.Scalar(QStringLiteral("SELECT COALESCE(MAX(CODPROD), '-') FROM PRODUTODETALHE "
                                                    "WHERE RDB$DB_KEY = x'%1'")
                                         .arg(QString::fromLatin1(p.ChaveDetalhe.toHex())));
    QStringList partes{QString::number(p.Numero), p.CodProd, QStringLiteral("detail of '%1'").arg(detalhe)};
    for (const TLinhaCorrigida& l : p.Linhas) {
        const QString codigo = t.Scalar(QStringLiteral("SELECT CODPROD FROM PRODUTO WHERE RDB$DB_KEY = x'%1'")
                                            .arg(QString::fromLatin1(l.Chave.toHex())));
        partes << QStringLiteral("row of %1 %2%3").arg(codigo).arg(l.TemAntes).arg(l.TemDepois);
        for (std::size_t i = 0; i < l.Antes.size(); ++i)
            partes << l.Antes[i].DisplayText() + QStringLiteral(" > ") + l.Depois[i].DisplayText();
    }
    return partes.join(QStringLiteral(" | "));
}

// Every PRODUTO row's code and four of its columns, and every detail row's code.
QString Estado(const TTestDatabase& t)
{
    return t.Row(
        "SELECT (SELECT LIST(L, ' / ') FROM (SELECT COALESCE(CODPROD, 'NULL') || ':' || TRIM(CODTRIBUT00) || ':' "
        "|| COALESCE(ALIQISS, -1) || ':' || COALESCE(LUCROSUBSTRIB, -1) AS L FROM PRODUTO ORDER BY CODPROD, "
        "RDB$DB_KEY)), (SELECT LIST(CODPROD || ':' || CODCSOSN, ' / ') FROM PRODUTODETALHE) FROM RDB$DATABASE");
}

// The correction one way or the other, with the products it reported described.
TResultadoCorrecao Corrige(TTestDatabase& t, bool atualiza, bool porProduto, QStringList& relatos)
{
    TRecordingGauge gauge;
    TRecordingLabel label;
    TCorrectedProducts produtos;
    TOpcoesCorrecao opcoes;
    opcoes.PorProduto = porProduto;
    opcoes.Corrigidos = &produtos;
    const TResultadoCorrecao r = TClassesConversaoController().ExecutaCorrecao(TypicalList(), atualiza, t.Db(),
                                                                               t.Db().DefaultTransaction(), gauge,
                                                                               label, opcoes);
    for (const TProdutoCorrigido& p : produtos.All)
        relatos << Descreve(t, p);
    return r;
}

// The block and the one-statement-per-product walk, each on a database of the shape that
// Prepara then fills: the products each reported and how each left the tables, the
// block's first.
struct TDuasCorrecoes {
    QStringList Relatos[2];
    QString Estados[2];
};
void CorrigeDosDoisJeitos(const TSchemaShape& Forma, bool Atualiza, const std::function<void(TTestDatabase&)>& Prepara,
                          TDuasCorrecoes& Feitas)
{
    for (const bool porProduto : {false, true}) {
        TTestDatabase t(Access::Embedded, Forma);
        Prepara(t);
        if (::testing::Test::HasFatalFailure())
            return;
        const TResultadoCorrecao r = Corrige(t, Atualiza, porProduto, Feitas.Relatos[porProduto]);
        ASSERT_TRUE(r.Concluida) << r.Mensagem.toStdString();
        Feitas.Estados[porProduto] = Estado(t);
    }
}

}  // namespace

TEST_P(IndiceCodigo, TheDatabaseSaysWhetherItKeepsTheCodeUnique)
{
    TTestDatabase t;
    for (const char* ddl : GetParam().Ddl)
        t.Exec(QString::fromLatin1(ddl));
    const std::unique_ptr<TIBDatabase> db = t.Connect();
    EXPECT_EQ(CodigoProduto(*db).Unico, GetParam().Unico);
}

INSTANTIATE_TEST_SUITE_P(Casos, IndiceCodigo, ::testing::ValuesIn(kIndices),
                         [](const auto& info) { return std::string(info.param.Nome); });

// Both tables take the same codes for one only where their codes share a character set and
// a collation.
TEST(CodigoUnico, TheDatabaseSaysWhetherBothTablesCompareCodesAlike)
{
    std::vector<TSchemaShape> formas = SchemaShapes();
    formas.push_back(KeyedSchema());
    formas.push_back(InsensitiveProductCodeSchema());
    for (const TSchemaShape& forma : formas) {
        SCOPED_TRACE(forma.Name);
        TTestDatabase t(Access::Embedded, forma);
        EXPECT_EQ(CodigoProduto(t.Db()).ComoODetalhe, !forma.DetailCodeCollation && !forma.ProductCodeCollation);
    }
}

// Each product, its detail row and each of its rows as the one-statement-per-product walk
// reports them, through a primary key and through a unique index on a code that may be
// NULL; and through a plain index, where the block finds the rows by the code, with a
// NULL code, whose product has no row by its code.
TEST(CodigoUnico, TheWalksOwnRowIsWrittenAndReportedAsALookUpOfItsCodeWould)
{
    struct TCaso {
        const char* Nome;
        const TSchemaShape& Forma;
        std::vector<const char*> Ddl;
        bool CodigoNulo;  // one more product, without a code
        bool Unico;
    };
    const TCaso casos[] = {
        {"primary key", KeyedSchema(), {}, false, true},
        {"unique index, NULL code",
         WrittenSchema(),
         {"DROP INDEX PRODUTO_CODPROD", "ALTER TABLE PRODUTO ALTER CODPROD DROP NOT NULL",
          "CREATE UNIQUE INDEX PRODUTO_CODPROD_U ON PRODUTO (CODPROD)"},
         true,
         true},
        {"plain index, NULL code", WrittenSchema(), {"ALTER TABLE PRODUTO ALTER CODPROD DROP NOT NULL"}, true, false},
    };
    const TFormatSettingsGuard formatos;
    FormatSettings() = BrazilianFormatSettings();
    TMessageRecorder caixas;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        QStringList relatos[2];
        QString estados[2];
        for (const bool porProduto : {false, true}) {
            TTestDatabase t(Access::Embedded, caso.Forma);
            for (const char* ddl : caso.Ddl)
                t.Exec(QString::fromLatin1(ddl));
            t.SeedProducts({QString::fromUtf8("AÇÃO1"), "000012", "12", "D'OR", "000003"}, {"12"});
            if (caso.CodigoNulo)
                t.Exec("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00) VALUES (NULL, '000')");
            // A store's trigger that gives each product its own ISS rate on update.
            t.Exec("CREATE TRIGGER ISS_DA_LOJA FOR PRODUTO BEFORE UPDATE AS BEGIN "
                   "IF (NEW.CODPROD = '000012') THEN NEW.ALIQISS = 3; END");
            ASSERT_EQ(CodigoProduto(t.Db()).Unico, caso.Unico);
            const TResultadoCorrecao r = Corrige(t, true, porProduto, relatos[porProduto]);
            ASSERT_TRUE(r.Concluida) << r.Mensagem.toStdString();
            estados[porProduto] = Estado(t);
        }
        EXPECT_EQ(relatos[0], relatos[1]);
        EXPECT_EQ(estados[0], estados[1]);
        // Every product was incomplete but "12"; the trigger's rate is what the report keeps.
        EXPECT_EQ(relatos[0].size(), caso.CodigoNulo ? 5 : 4);
        EXPECT_TRUE(relatos[0].join('\n').contains("row of 000012 11")) << relatos[0].join('\n').toStdString();
        EXPECT_TRUE(relatos[0].join('\n').contains("5 > 3")) << relatos[0].join('\n').toStdString();
    }
}

// Where PRODUTO takes two codes for one that PRODUTODETALHE tells apart, the second code's
// detail row is missing when the walk reaches it: each product's rows are still those of
// PRODUTO's comparison, found by the code as the one-statement-per-product walk finds them.
// (The block answers the walk's own row first, the look-up the rows in the table's order:
// each product's rows are compared in no order.)
TEST(CodigoUnico, CodesOnlyPRODUTOTakesForOneAreLookedUpAsTheOneStatementPerProductWalkWould)
{
    const auto semOrdem = [](QStringList relatos) {
        for (QString& relato : relatos) {
            QStringList partes = relato.split(QStringLiteral(" | row of "));
            std::sort(partes.begin() + 1, partes.end());
            relato = partes.join(QStringLiteral(" | row of "));
        }
        return relatos;
    };
    const TFormatSettingsGuard formatos;
    FormatSettings() = BrazilianFormatSettings();
    TMessageRecorder caixas;
    for (const bool atualiza : {true, false}) {
        SCOPED_TRACE(atualiza ? "update" : "no update");
        TDuasCorrecoes feitas;
        ASSERT_NO_FATAL_FAILURE(CorrigeDosDoisJeitos(
            InsensitiveProductCodeSchema(), atualiza,
            [](TTestDatabase& t) {
                t.SeedProducts({"ab0001", "000002", "AB0001"});
                ASSERT_FALSE(CodigoProduto(t.Db()).ComoODetalhe);
            },
            feitas));
        const QStringList& relatos = feitas.Relatos[0];
        EXPECT_EQ(semOrdem(relatos), semOrdem(feitas.Relatos[1]));
        EXPECT_EQ(feitas.Estados[0], feitas.Estados[1]);
        // "AB0001" gets a detail row of its own and, like "ab0001", both rows.
        ASSERT_EQ(relatos.size(), 3) << relatos.join('\n').toStdString();
        EXPECT_EQ(relatos[0].count("row of "), 2) << relatos[0].toStdString();
        EXPECT_EQ(relatos[2].count("row of "), 2) << relatos[2].toStdString();
    }
}

// Where codes repeat, each product's other rows are found by its code; a store's triggers
// change what an update writes, one in the row updated and one in a later product's row
// before the walk reaches it. The report and the database end as the
// one-statement-per-product walk leaves them, whether or not the update is asked for.
TEST(CodigoUnico, RepeatedCodesAndRowsTriggersChangedAreReportedAsTheOneStatementPerProductWalkWould)
{
    const TFormatSettingsGuard formatos;
    FormatSettings() = BrazilianFormatSettings();
    TMessageRecorder caixas;
    for (const bool atualiza : {true, false}) {
        SCOPED_TRACE(atualiza ? "update" : "no update");
        TDuasCorrecoes feitas;
        ASSERT_NO_FATAL_FAILURE(CorrigeDosDoisJeitos(
            WrittenSchema(), atualiza,
            [](TTestDatabase& t) {
                t.SeedProducts({"000001", "000002", "000003", "000002", "000004", "000002"}, {"000004"});
                t.Exec("CREATE TRIGGER ISS_DA_LINHA FOR PRODUTO BEFORE UPDATE AS BEGIN "
                       "NEW.ALIQISS = COALESCE(OLD.ALIQISS, 0) + 1; END");
                t.Exec("CREATE TRIGGER LUCRO_DO_3 FOR PRODUTO AFTER UPDATE AS BEGIN "
                       "IF (NEW.CODPROD = '000001' AND OLD.LUCROSUBSTRIB IS DISTINCT FROM 77) THEN "
                       "UPDATE PRODUTO SET LUCROSUBSTRIB = 77 WHERE CODPROD = '000003'; END");
                ASSERT_FALSE(CodigoProduto(t.Db()).Unico);
            },
            feitas));
        const QStringList(&relatos)[2] = feitas.Relatos;
        EXPECT_EQ(relatos[0], relatos[1]);
        EXPECT_EQ(feitas.Estados[0], feitas.Estados[1]);
        // 000002's three rows are one product; 000003's row holds the trigger's 77 before
        // its own update when the update runs.
        ASSERT_EQ(relatos[0].size(), 3) << relatos[0].join('\n').toStdString();
        EXPECT_EQ(relatos[0][1].count("row of 000002"), 3) << relatos[0][1].toStdString();
        if (atualiza) {
            EXPECT_TRUE(relatos[0][2].contains("77 > 35,25")) << relatos[0][2].toStdString();
        }
    }
}
