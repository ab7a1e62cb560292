/*
 * Checks the TConversao members that turn a text into the code of its row, storing a new row where
 * none matches, against an embedded database in each shape that SchemaShapes() gives. Each case
 * starts from a new TTestDatabase, is filled through Seed where it needs rows, makes its call
 * through a TConversao on the same connection, and then looks at the result and the stored rows.
 * Some members commit and others leave the transaction to the caller, so the tests commit before
 * they read, except where the missing commit is the point. Failures surface in two ways, as a
 * warning caught by TMessageRecorder or as an exception, and both are tested.
 */
#include <gtest/gtest.h>

#include <functional>

#include "conversion/classConversao.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/Errors.h"
#include "runtime/TextUtils.h"
#include "support/TestSupport.h"

namespace {

using Call = std::function<QString(TConversao&)>;

// Runs the statements on the test's own connection and commits them.
void Seed(TTestDatabase& t, const QStringList& statements)
{
    // Works in the connection's default transaction, the same one the members under test use
    // later. Committing it below keeps the seeded rows out of what a test then measures.
    TIBQuery q(&t.Db());
    for (const QString& s : statements) {
        q.SQL().SetText(s);
        q.ExecSQL();
    }
    // An empty list runs no statement and starts no transaction, so there may be nothing to
    // commit.
    if (t.Db().DefaultTransaction().Active())
        t.Db().DefaultTransaction().Commit();
}

// Inserts the codes from..to, zero-filled to width, into one column of a table.
QStringList Codes(const QString& table, const QString& column, int width, int from, int to)
{
    // The width is a minimum: 1 to 41 with width 3 gives '001' to '041', but 9 to 10 with width 1
    // gives '9' and '10', and 998 to 1000 with width 3 ends in '1000'. Nothing is cut.
    QStringList inserts;
    for (int i = from; i <= to; ++i)
        inserts << QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')")
                       .arg(table, column, QString::number(i).rightJustified(width, QLatin1Char('0')));
    return inserts;
}

// What another program sees once the caller has committed its work.
QString CommittedScalar(TTestDatabase& t, const QString& sql)
{
    // The members that commit for themselves leave no active transaction behind, hence the test
    // before the commit.
    if (t.Db().DefaultTransaction().Active())
        t.Db().DefaultTransaction().Commit();
    return t.Scalar(sql);
}

// The database refuses every insert into the table with the text "inclusao recusada".
void RefuseInserts(TTestDatabase& t, const QString& table)
{
    // The exception's name is fixed, so this can be called once for each database.
    t.Exec(QStringLiteral("CREATE EXCEPTION RECUSA 'inclusao recusada'"));
    // Both places of %1 take the table's name: CADFABR gets the trigger CADFABR_RECUSA.
    t.Exec(QStringLiteral("CREATE TRIGGER %1_RECUSA FOR %1 BEFORE INSERT AS BEGIN EXCEPTION RECUSA; END").arg(table));
}

// Exactly 70 characters, without accents. A cut to 60 falls inside "associados" and leaves "as",
// and toUpper changes every letter, so the expected text can be derived from this one.
const QString k70 = QStringLiteral("republica federativa do brasil e territorios ultramarinos associados x");

// The lookups on every shape a store's database takes: CHAR codes that come back
// blank-padded, character sets NONE and UTF8, dialect 3.
class Consultas : public ::testing::TestWithParam<TSchemaShape> {
protected:
    const TSchemaShape& Formato() const { return GetParam(); }

    // A text as its column holds it: a CHAR column cannot tell trailing blanks from its
    // padding, a VARCHAR column keeps them.
    QString Texto(const QString& s) const { return Formato().CharColumns ? TrimPadding(s) : s; }

    // What another program sees once the caller has committed its work: every row, its
    // columns as texts joined by "|", the rows joined by ",".
    QString Committed(TTestDatabase& t, const QString& sql) const
    {
        // Without this commit the second connection would not see the rows of a member that leaves
        // its transaction open.
        if (t.Db().DefaultTransaction().Active())
            t.Db().DefaultTransaction().Commit();
        // Declared before the query that uses it, so the query is destroyed first.
        const auto other = t.Connect();
        TIBQuery q(other.get());
        q.SQL().SetText(sql);
        q.Open();
        QStringList rows;
        // Rows come in the order the database gives them, so a statement that returns several
        // needs its own ORDER BY. No row at all gives an empty text.
        for (; !q.Eof(); q.Next()) {
            QStringList columns;
            for (int i = 0; i < q.FieldCount(); ++i)
                columns << Texto(q.Fields(i).AsString());
            rows << columns.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(','));
    }
};

// Two names for the same fixture, so the tests form two suites that can be run apart; each is
// instantiated below over all the shapes.
class ConsultasReferencia : public Consultas {};
class ConsultasFiscais : public Consultas {};

std::string ShapeName(const ::testing::TestParamInfo<TSchemaShape>& info)
{
    return info.param.Name;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Formatos, ConsultasReferencia, ::testing::ValuesIn(SchemaShapes()), ShapeName);
INSTANTIATE_TEST_SUITE_P(Formatos, ConsultasFiscais, ::testing::ValuesIn(SchemaShapes()), ShapeName);

TEST_P(ConsultasReferencia, NewCodeIsTheGreatestPlusOneZeroFilled)
{
    // The table and column say where the new code must be found; the seed is what the table holds
    // before the call.
    struct Case {
        const char* label;
        QStringList seed;
        Call call;
        QString expected;
        const char* table;
        const char* column;
    };
    // The greatest code is found by number, and the fill width is a minimum. As text '999' is
    // above '1000', so with 998 to 1000 stored a text maximum would give 1000 again instead of
    // 1001. Seeds 9 and 10 give 00000011 for the same reason. Taking the longest code as the
    // greatest would fail too: between 00042 and 999 it would pick 00042 and return 0043, not
    // 1000. An empty code beside 005 is passed over and 006 follows.
    const Case cases[] = {
        {"FGrupo, empty", {}, [](TConversao& c) { return c.FGrupo("Bebidas"); }, "001", "GRUPROD", "CODGRUPO"},
        {"FGrupo, 001-041", Codes("GRUPROD", "CODGRUPO", 3, 1, 41), [](TConversao& c) { return c.FGrupo("Bebidas"); },
         "042", "GRUPROD", "CODGRUPO"},
        {"FGrupo, 999", Codes("GRUPROD", "CODGRUPO", 3, 999, 999), [](TConversao& c) { return c.FGrupo("Bebidas"); },
         "1000", "GRUPROD", "CODGRUPO"},
        {"FGrupo, 998-1000: by number, not as text", Codes("GRUPROD", "CODGRUPO", 3, 998, 1000),
         [](TConversao& c) { return c.FGrupo("Bebidas"); }, "1001", "GRUPROD", "CODGRUPO"},
        {"FGrupo, an empty code sorts below the numbers and is passed over",
         {"INSERT INTO GRUPROD (CODGRUPO) VALUES ('')", "INSERT INTO GRUPROD (CODGRUPO) VALUES ('005')"},
         [](TConversao& c) { return c.FGrupo("Bebidas"); },
         "006",
         "GRUPROD",
         "CODGRUPO"},
        {"FSegmento", {}, [](TConversao& c) { return c.FSegmento("Varejo"); }, "001", "CADSEGM", "CODSEGMENTO"},
        {"FPais, empty", {}, [](TConversao& c) { return c.FPais("Brasil"); }, "0001", "PAISES", "CODPAIS"},
        {"FPais, 0041", Codes("PAISES", "CODPAIS", 4, 41, 41), [](TConversao& c) { return c.FPais("Brasil"); }, "0042",
         "PAISES", "CODPAIS"},
        {"FPais, 00042 and 999: leading zeros add nothing",
         {"INSERT INTO PAISES (CODPAIS) VALUES ('00042')", "INSERT INTO PAISES (CODPAIS) VALUES ('999')"},
         [](TConversao& c) { return c.FPais("Brasil"); },
         "1000",
         "PAISES",
         "CODPAIS"},
        {"FClasCli", Codes("CLASCLI", "CODCLASCLI", 3, 1, 9), [](TConversao& c) { return c.FClasCli("Atacado"); },
         "010", "CLASCLI", "CODCLASCLI"},
        {"FLocalProd, empty",
         {},
         [](TConversao& c) { return c.FLocalProd("Deposito"); },
         "00000001",
         "LOCALPROD",
         "CODLOCAL"},
        {"FLocalProd, 00000041", Codes("LOCALPROD", "CODLOCAL", 8, 41, 41),
         [](TConversao& c) { return c.FLocalProd("Deposito"); }, "00000042", "LOCALPROD", "CODLOCAL"},
        {"FLocalProd, 9 and 10 not zero-filled", Codes("LOCALPROD", "CODLOCAL", 1, 9, 10),
         [](TConversao& c) { return c.FLocalProd("Deposito"); }, "00000011", "LOCALPROD", "CODLOCAL"},
        {"FLocProd", {}, [](TConversao& c) { return c.FLocProd("Prateleira"); }, "00000001", "LOCPROD", "CODLOCAL"},
        {"FCidade",
         {},
         [](TConversao& c) { return c.FCidade("Campinas", "SP", "3509502"); },
         "00001",
         "CIDADES",
         "CODCIDADE"},
        {"FFabricante, empty",
         {},
         [](TConversao& c) { return c.FFabricante("Acme"); },
         "00001",
         "CADFABR",
         "CODFABRIC"},
        {"FFabricante, 00041", Codes("CADFABR", "CODFABRIC", 5, 41, 41),
         [](TConversao& c) { return c.FFabricante("Acme"); }, "00042", "CADFABR", "CODFABRIC"},
        {"FFamilia, empty", {}, [](TConversao& c) { return c.FFamilia("Limpeza"); }, "01", "FAMILIA", "CODIGO"},
        {"FFamilia, 41", Codes("FAMILIA", "CODIGO", 2, 1, 41), [](TConversao& c) { return c.FFamilia("Limpeza"); },
         "42", "FAMILIA", "CODIGO"},
        {"FClassificacaoFiscal, empty",
         {},
         [](TConversao& c) { return c.FClassificacaoFiscal("22030000", ""); },
         "0001",
         "CLASFISC",
         "CODCLASFIS"},
        {"FClassificacaoFiscal, 0001-0041", Codes("CLASFISC", "CODCLASFIS", 4, 1, 41),
         [](TConversao& c) { return c.FClassificacaoFiscal("22030000", ""); }, "0042", "CLASFISC", "CODCLASFIS"},
        {"FRetornaCodClasFis, empty",
         {},
         [](TConversao& c) { return c.FRetornaCodClasFis("22030000"); },
         "0001",
         "CLASFISC",
         "CODCLASFIS"},
        {"FRetornaCodClasFis, 0041", Codes("CLASFISC", "CODCLASFIS", 4, 41, 41),
         [](TConversao& c) { return c.FRetornaCodClasFis("22030000"); }, "0042", "CLASFISC", "CODCLASFIS"},
        {"FAplicacao, empty",
         {},
         [](TConversao& c) { return c.FAplicacao("Motor", "000001"); },
         "0001",
         "APLICACOES",
         "CODAPLIC"},
        {"FAplicacao, 0041", Codes("APLICACOES", "CODAPLIC", 4, 41, 41),
         [](TConversao& c) { return c.FAplicacao("Motor", "000001"); }, "0042", "APLICACOES", "CODAPLIC"},
        {"FAplicacao, 999 and 1000", Codes("APLICACOES", "CODAPLIC", 3, 999, 1000),
         [](TConversao& c) { return c.FAplicacao("Motor", "000001"); }, "1001", "APLICACOES", "CODAPLIC"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // A new database for each case, as the rows of one case would change the next code of
        // another on the same table.
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        TMessageRecorder messages;
        Seed(t, k.seed);
        TConversao conv(t.Db());
        EXPECT_EQ(k.call(conv), k.expected);
        // Exactly one row with the expected code: none would mean a code returned without its row,
        // two a duplicate. SQL ignores trailing blanks when it compares, so the test also holds
        // for padded CHAR columns.
        EXPECT_EQ(CommittedScalar(
                      t, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'").arg(k.table, k.column, k.expected)),
                  "1");
        // Has to follow the line above, which commits the new row. One row more than the seeds,
        // and no other, may have been added.
        EXPECT_EQ(t.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)), QString::number(k.seed.size() + 1));
        EXPECT_TRUE(messages.Entries.empty());
    }
}

TEST_P(ConsultasReferencia, FoundTextReturnsItsCodeAndWritesNothing)
{
    // The seed holds a single row whose text is already in the form the member searches for, so a
    // call that wrote anything would raise the count above 1.
    struct Case {
        const char* label;
        QString seed;
        Call call;
        QString expected;
        const char* countSql;
    };
    // Shows what each search goes by. "clientes preferenciais" must find the 20 characters
    // CLIENTES PREFERENCIA. FCidade finds its row although the municipality code passed is empty,
    // and FClassificacaoFiscal finds 22030000 although the NBM differs, so neither value takes
    // part in the search. The code comes back as stored: 7 is neither filled to 07 nor padded with
    // the blanks of its column. A row found with a null code gives an empty result and still
    // counts as found, so no second row is made.
    const Case cases[] = {
        {"FGrupo", "INSERT INTO GRUPROD VALUES ('005', 'BEBIDAS')", [](TConversao& c) { return c.FGrupo("bebidas"); },
         "005", "SELECT COUNT(*) FROM GRUPROD"},
        {"FSegmento", "INSERT INTO CADSEGM VALUES ('007', 'VAREJO')",
         [](TConversao& c) { return c.FSegmento("Varejo"); }, "007", "SELECT COUNT(*) FROM CADSEGM"},
        {"FPais", QStringLiteral("INSERT INTO PAISES VALUES ('0003', '%1')").arg(k70.left(60).toUpper()),
         [](TConversao& c) { return c.FPais(k70); }, "0003", "SELECT COUNT(*) FROM PAISES"},
        {"FClasCli", "INSERT INTO CLASCLI VALUES ('002', 'CLIENTES PREFERENCIA')",
         [](TConversao& c) { return c.FClasCli("clientes preferenciais"); }, "002", "SELECT COUNT(*) FROM CLASCLI"},
        {"FLocalProd", "INSERT INTO LOCALPROD VALUES ('00000009', 'CORREDOR CENTRAL DA ')",
         [](TConversao& c) { return c.FLocalProd("corredor central da loja"); }, "00000009",
         "SELECT COUNT(*) FROM LOCALPROD"},
        {"FLocProd", "INSERT INTO LOCPROD VALUES ('00000004', 'GONDOLA')",
         [](TConversao& c) { return c.FLocProd("Gondola"); }, "00000004", "SELECT COUNT(*) FROM LOCPROD"},
        {"FCidade", "INSERT INTO CIDADES VALUES ('00012', 'CAMPINAS', 'SP', '3509502')",
         [](TConversao& c) { return c.FCidade("campinas", "sp", ""); }, "00012", "SELECT COUNT(*) FROM CIDADES"},
        {"FFabricante", "INSERT INTO CADFABR VALUES ('00020', 'Acme')",
         [](TConversao& c) { return c.FFabricante("Acme"); }, "00020", "SELECT COUNT(*) FROM CADFABR"},
        {"FFamilia", "INSERT INTO FAMILIA VALUES ('03', 'Limpeza')",
         [](TConversao& c) { return c.FFamilia("Limpeza"); }, "03", "SELECT COUNT(*) FROM FAMILIA"},
        {"FFamilia, a code shorter than its column", "INSERT INTO FAMILIA VALUES ('7', 'Limpeza')",
         [](TConversao& c) { return c.FFamilia("Limpeza"); }, "7", "SELECT COUNT(*) FROM FAMILIA"},
        {"FClassificacaoFiscal", "INSERT INTO CLASFISC VALUES ('0005', '22030000', '', '999')",
         [](TConversao& c) { return c.FClassificacaoFiscal("22030000", "1"); }, "0005",
         "SELECT COUNT(*) FROM CLASFISC"},
        {"FRetornaCodClasFis", "INSERT INTO CLASFISC VALUES ('0005', '22030000', '', '999')",
         [](TConversao& c) { return c.FRetornaCodClasFis("22030000"); }, "0005", "SELECT COUNT(*) FROM CLASFISC"},
        {"FAplicacao, no link either", "INSERT INTO APLICACOES VALUES ('0002', 'Motor')",
         [](TConversao& c) { return c.FAplicacao("Motor", "000001"); }, "0002",
         "SELECT (SELECT COUNT(*) FROM APLICACOES) + (SELECT COUNT(*) FROM PRODAPLIC) FROM RDB$DATABASE"},
        {"FAplicacao, found with a null code", "INSERT INTO APLICACOES VALUES (NULL, 'Motor')",
         [](TConversao& c) { return c.FAplicacao("Motor", "000001"); }, "",
         "SELECT (SELECT COUNT(*) FROM APLICACOES) + (SELECT COUNT(*) FROM PRODAPLIC) FROM RDB$DATABASE"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        TMessageRecorder messages;
        Seed(t, {k.seed});
        TConversao conv(t.Db());
        EXPECT_EQ(k.call(conv), k.expected);
        // For FAplicacao the statement adds up two tables, so 1 means the seeded application and
        // no product link.
        EXPECT_EQ(CommittedScalar(t, k.countSql), "1");
        EXPECT_TRUE(messages.Entries.empty());
    }
}

// Each call is made twice: the second must find what the first stored.
TEST_P(ConsultasReferencia, TextIsPreparedTheSameForSearchAndInsert)
{
    // Beside the code, each case names a statement and the text it must give, since the text is
    // what gets changed on its way to the column.
    struct Case {
        const char* label;
        QStringList seed;
        Call call;
        QString expected;
        QString storedSql;
        QString stored;
    };
    // The cuts count UTF-16 units. Nineteen letters and U+1D11E make 21 units, and a cut at 20
    // would keep half of the last character, so it is dropped whole and 19 letters remain.
    // Capitals are made from plain letters only, which turns "ação" into "AçãO". The search is
    // exact: a stored 'Bebidas' does not answer for BEBIDAS, so code 002 is created. FFabricante,
    // FFamilia and FAplicacao keep the letter case they are given.
    const Case cases[] = {
        {"exact search: Bebidas is not BEBIDAS",
         {"INSERT INTO GRUPROD VALUES ('001', 'Bebidas')"},
         [](TConversao& c) { return c.FGrupo("bebidas"); },
         "002",
         "SELECT DESCRICAO FROM GRUPROD WHERE CODGRUPO = '002'",
         "BEBIDAS"},
        {"single quote",
         {},
         [](TConversao& c) { return c.FGrupo("d'ouro"); },
         "001",
         "SELECT DESCRICAO FROM GRUPROD WHERE CODGRUPO = '001'",
         "D'OURO"},
        {"accented letters keep their case",
         {},
         [](TConversao& c) { return c.FSegmento(QStringLiteral("ação")); },
         "001",
         "SELECT DESCRICAO FROM CADSEGM",
         QStringLiteral("AçãO")},
        {"FPais cut to 60",
         {},
         [](TConversao& c) { return c.FPais(k70); },
         "0001",
         "SELECT NOMEPAIS FROM PAISES",
         k70.left(60).toUpper()},
        {"FClasCli cut to 20",
         {},
         [](TConversao& c) { return c.FClasCli("clientes preferenciais"); },
         "001",
         "SELECT DESCRICAO FROM CLASCLI",
         "CLIENTES PREFERENCIA"},
        {"FClasCli cut to 20 leaves out a character it would split",
         {},
         [](TConversao& c) { return c.FClasCli(QString(19, u'a') + QString::fromUcs4(U"\U0001D11E")); },
         "001",
         "SELECT DESCRICAO FROM CLASCLI",
         QString(19, u'A')},
        {"FLocalProd cut to 20",
         {},
         [](TConversao& c) { return c.FLocalProd("corredor central da loja"); },
         "00000001",
         "SELECT DESCRICAO FROM LOCALPROD",
         "CORREDOR CENTRAL DA "},
        {"FLocProd cut to 20",
         {},
         [](TConversao& c) { return c.FLocProd("corredor central da loja"); },
         "00000001",
         "SELECT DESCRICAO FROM LOCPROD",
         "CORREDOR CENTRAL DA "},
        {"FCidade: municipality code as passed",
         {},
         [](TConversao& c) { return c.FCidade(QStringLiteral("são paulo"), "sp", " 35503x"); },
         "00001",
         "SELECT CIDADE, ESTADO, CODMUNICIPIO FROM CIDADES",
         QStringLiteral("SãO PAULO|SP| 35503x")},
        {"FCidade: same city, other state",
         {"INSERT INTO CIDADES VALUES ('00001', 'CAMPINAS', 'SP', '')"},
         [](TConversao& c) { return c.FCidade("Campinas", "MG", ""); },
         "00002",
         "SELECT ESTADO FROM CIDADES WHERE CODCIDADE = '00002'",
         "MG"},
        {"FFabricante cut to 30, case kept",
         {},
         [](TConversao& c) { return c.FFabricante(QStringLiteral("Indústria d'Água Reunida e Filhos")); },
         "00001",
         "SELECT DESCRICAO FROM CADFABR",
         QStringLiteral("Indústria d'Água Reunida e Fil")},
        {"FFamilia case kept",
         {"INSERT INTO FAMILIA VALUES ('01', 'LIMPEZA')"},
         [](TConversao& c) { return c.FFamilia("Limpeza"); },
         "02",
         "SELECT DESCRICAO FROM FAMILIA WHERE CODIGO = '02'",
         "Limpeza"},
        {"FAplicacao cut to 15, case kept",
         {},
         [](TConversao& c) { return c.FAplicacao("Motor de Arranque 12V", "000001"); },
         "0001",
         "SELECT APLICACAO FROM APLICACOES",
         "Motor de Arranq"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        TMessageRecorder messages;
        Seed(t, k.seed);
        TConversao conv(t.Db());
        EXPECT_EQ(k.call(conv), k.expected);
        // If the search used the uncut text, the second FPais call would miss its own row of 60
        // characters and return 0002.
        EXPECT_EQ(k.call(conv), k.expected);
        // Some expected texts end in a blank, such as the 20 characters "CORREDOR CENTRAL DA ".
        // Texto drops it for CHAR columns, where it cannot be told from padding, and keeps it for
        // VARCHAR, where it must be stored.
        EXPECT_EQ(Committed(t, k.storedSql), Texto(k.stored));
        EXPECT_TRUE(messages.Entries.empty());
    }
}

TEST_P(ConsultasReferencia, CidadeBhteStandsForBeloHorizonteOfAnyState)
{
    // All the calls below pass the state MG, while the seeded Belo Horizonte belongs to SP.
    struct Case {
        const char* label;
        QStringList seed;
        QString cidade;
        QString expected;
        const char* stored;  // CIDADE of the row with the expected code
        // Rows in the table after the call: one more than the seeds where a new city was stored.
        int rows;
    };
    const QString bh = QStringLiteral("INSERT INTO CIDADES VALUES ('00007', 'BELO HORIZONTE', 'SP', '')");
    // The order of the search shows here. A BHTE row of the state asked for comes first and gives
    // 00003; without one, Belo Horizonte of any state answers with 00007. Only the capitals BHTE
    // have this meaning: "bhte" becomes a new row 00008, although it is stored as BHTE. Where
    // neither city exists, the new row takes the name BHTE, not the full one.
    const Case cases[] = {
        {"BHTE, Belo Horizonte of another state", {bh}, "BHTE", "00007", "BELO HORIZONTE", 1},
        {"BHTE of that state wins",
         {bh, "INSERT INTO CIDADES VALUES ('00003', 'BHTE', 'MG', '')"},
         "BHTE",
         "00003",
         "BHTE",
         2},
        {"bhte in lower case", {bh}, "bhte", "00008", "BHTE", 2},
        {"BHTE, no Belo Horizonte", {}, "BHTE", "00001", "BHTE", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        Seed(t, k.seed);
        TConversao conv(t.Db());
        EXPECT_EQ(conv.FCidade(k.cidade, "MG", "3106200"), k.expected);
        // Commits the call's work first, so that the count on the next line includes a new row.
        EXPECT_EQ(Committed(t, "SELECT CIDADE FROM CIDADES WHERE CODCIDADE = '" + k.expected + "'"), k.stored);
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM CIDADES"), QString::number(k.rows));
    }
}

// The caller's earlier uncommitted work shows whether a member commits the whole transaction.
TEST_P(ConsultasReferencia, OnlyTheGuardedMembersCommit)
{
    // The table is the one the member inserts into. It starts empty, so a visible row can only
    // come from the call.
    struct Case {
        const char* label;
        Call call;
        const char* table;
        bool commits;
    };
    // FUnidade belongs with the members that do not commit, although it reports a database error
    // by a message of its own.
    const Case cases[] = {
        {"FGrupo", [](TConversao& c) { return c.FGrupo("A"); }, "GRUPROD", false},
        {"FSegmento", [](TConversao& c) { return c.FSegmento("A"); }, "CADSEGM", false},
        {"FPais", [](TConversao& c) { return c.FPais("A"); }, "PAISES", false},
        {"FClasCli", [](TConversao& c) { return c.FClasCli("A"); }, "CLASCLI", false},
        {"FLocalProd", [](TConversao& c) { return c.FLocalProd("A"); }, "LOCALPROD", false},
        {"FLocProd", [](TConversao& c) { return c.FLocProd("A"); }, "LOCPROD", false},
        {"FCidade", [](TConversao& c) { return c.FCidade("A", "MG", ""); }, "CIDADES", false},
        {"FUnidade", [](TConversao& c) { return c.FUnidade("UN"); }, "UNIDADES", false},
        {"FGrupoComCodigoPredefinido", [](TConversao& c) { return c.FGrupoComCodigoPredefinido("1", "A"); }, "GRUPROD",
         false},
        {"FSubGrupoComCodigoPredefinido", [](TConversao& c) { return c.FSubGrupoComCodigoPredefinido("1", "1", "A"); },
         "SUBGRUP", false},
        {"FClassificacaoFiscal", [](TConversao& c) { return c.FClassificacaoFiscal("22030000", ""); }, "CLASFISC",
         false},
        {"FRetornaCodClasFis", [](TConversao& c) { return c.FRetornaCodClasFis("22030000"); }, "CLASFISC", false},
        {"FFabricante", [](TConversao& c) { return c.FFabricante("A"); }, "CADFABR", true},
        {"FFamilia", [](TConversao& c) { return c.FFamilia("A"); }, "FAMILIA", true},
        {"FAplicacao", [](TConversao& c) { return c.FAplicacao("A", "000001"); }, "APLICACOES", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        // Left uncommitted on purpose, which is why Seed is not used. The member works in this
        // same transaction, so if it commits, this row of a table it has nothing to do with
        // becomes visible as well.
        TIBQuery earlier(&t.Db());
        earlier.SQL().SetText("INSERT INTO COMPCLIE (CODCLIENTE, VALOR) VALUES ('000001', 1)");
        earlier.ExecSQL();
        TConversao conv(t.Db());
        k.call(conv);

        // A second connection sees committed rows only, whatever the first one has pending.
        const auto other = t.Connect();
        // Commits after each reading so that the next one starts a new transaction; an open one
        // could go on showing the older state. The value is taken out before that commit.
        const auto seen = [&](const QString& sql) {
            TIBQuery q(other.get());
            q.SQL().SetText(sql);
            q.Open();
            const QString n = q.Fields(0).AsString();
            other->DefaultTransaction().Commit();
            return n;
        };
        // Both rows share one transaction, so they become visible together or not at all.
        const QString visible = k.commits ? "1" : "0";
        EXPECT_EQ(seen(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)), visible);
        EXPECT_EQ(seen("SELECT COUNT(*) FROM COMPCLIE"), visible);
        // Committing ends the transaction. A member that does not commit must leave it open, so
        // that the caller can still decide about the earlier row.
        EXPECT_EQ(t.Db().DefaultTransaction().Active(), !k.commits);
        if (!k.commits) {
            t.Db().DefaultTransaction().Commit();
            // Proves that the 0 above meant a row not yet committed, and not one that was never
            // inserted.
            EXPECT_EQ(seen(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)), "1");
        }
    }
}

// The tables are empty, so the empty text finds nothing, and unlike FUnidade, which stores the
// empty unit as a row, these members then return an empty code without an insert or a warning.
TEST_P(ConsultasReferencia, GuardedMembersGivenAnEmptyTextThatMatchesNothingWriteNothing)
{
    struct Case {
        const char* label;
        Call call;
    };
    const Case cases[] = {
        {"FFabricante", [](TConversao& c) { return c.FFabricante(""); }},
        {"FFamilia", [](TConversao& c) { return c.FFamilia(""); }},
        {"FAplicacao", [](TConversao& c) { return c.FAplicacao("", "000001"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        TMessageRecorder messages;
        TConversao conv(t.Db());
        EXPECT_EQ(k.call(conv), "");
        // One sum over the three tables and the link table: any row written by any of the calls
        // makes it differ from 0.
        EXPECT_EQ(CommittedScalar(t, "SELECT (SELECT COUNT(*) FROM CADFABR) + (SELECT COUNT(*) FROM FAMILIA) + "
                                     "(SELECT COUNT(*) FROM APLICACOES) + (SELECT COUNT(*) FROM PRODAPLIC) "
                                     "FROM RDB$DATABASE"),
                  "0");
        EXPECT_TRUE(messages.Entries.empty());
    }
}

TEST_P(ConsultasReferencia, GuardedMembersShowTheErrorAndReturnTheResultAsItStood)
{
    // Each case sets up its own failure, then states the code returned, the warning, and what is
    // left committed.
    struct Case {
        const char* label;
        std::function<void(TTestDatabase&)> prepare;
        Call call;
        QString expected;
        QString message;     // the warning's text before the carriage return
        const char* reason;  // part of the error's own message
        // Where two tables matter, the first count is multiplied by 10: "10" reads as one
        // application and no link, "1" would be a link without an application.
        const char* committedSql;
        const char* committed;
    };
    // The result depends on how far the member got. With the insert refused, the new code had
    // already been worked out, so 00001 comes back although no row holds it: a returned code is no
    // proof of a stored row here. With a greatest code that is no number, the failure comes
    // earlier and the result is still empty. FAplicacao commits the application before it links
    // the product, so a refused link leaves the application stored under 0001.
    const Case cases[] = {
        {"FFabricante, insert refused", [](TTestDatabase& t) { RefuseInserts(t, "CADFABR"); },
         [](TConversao& c) { return c.FFabricante("Acme"); }, "00001",
         "Erro ao converter Fabricante. Motivo: ", "inclusao recusada", "SELECT COUNT(*) FROM CADFABR", "0"},
        {"FFamilia, insert refused", [](TTestDatabase& t) { RefuseInserts(t, "FAMILIA"); },
         [](TConversao& c) { return c.FFamilia("Limpeza"); }, "01",
         QStringLiteral("Erro ao converter Família. Motivo: "), "inclusao recusada", "SELECT COUNT(*) FROM FAMILIA",
         "0"},
        {"FFabricante, greatest code not a number",
         [](TTestDatabase& t) { Seed(t, {"INSERT INTO CADFABR VALUES ('ABC', 'Outro')"}); },
         [](TConversao& c) { return c.FFabricante("Acme"); }, "", "Erro ao converter Fabricante. Motivo: ", "ABC",
         "SELECT COUNT(*) FROM CADFABR", "1"},
        {"FFamilia, greatest code empty but not null",
         [](TTestDatabase& t) { Seed(t, {"INSERT INTO FAMILIA VALUES ('', 'Outra')"}); },
         [](TConversao& c) { return c.FFamilia("Limpeza"); }, "", QStringLiteral("Erro ao converter Família. Motivo: "),
         "O código '' da tabela FAMILIA não é um número", "SELECT COUNT(*) FROM FAMILIA", "1"},
        {"FAplicacao, link refused after the application was committed",
         [](TTestDatabase& t) { RefuseInserts(t, "PRODAPLIC"); },
         [](TConversao& c) { return c.FAplicacao("Motor", "000001"); }, "0001",
         QStringLiteral("Erro ao converter Aplicações. Motivo: "), "inclusao recusada",
         "SELECT (SELECT COUNT(*) FROM APLICACOES) * 10 + (SELECT COUNT(*) FROM PRODAPLIC) FROM RDB$DATABASE", "10"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        // Runs before the recorder exists, so only messages of the call itself are counted.
        k.prepare(t);
        TMessageRecorder messages;
        TConversao conv(t.Db());
        EXPECT_EQ(k.call(conv), k.expected);
        // Stops here if there is no message, as the lines below read the first entry.
        ASSERT_EQ(messages.Entries.size(), 1u);
        EXPECT_EQ(messages.Entries[0].Kind, TMsgKind::Warning);
        const QString text = messages.Entries[0].Text;
        EXPECT_TRUE(text.startsWith(k.message + QChar(13))) << text.toStdString();
        EXPECT_TRUE(text.contains(k.reason)) << text.toStdString();
        // Another program sees only what was committed before the failure.
        EXPECT_EQ(t.Scalar(k.committedSql), k.committed);
    }
}

TEST_P(ConsultasReferencia, UnguardedMembersPassErrorsToTheCaller)
{
    // Two kinds of failure: a closed connection, or stored codes from which no next number can be
    // made.
    struct Case {
        const char* label;
        QStringList seed;
        bool closed;
        Call call;
    };
    // A code that is no number is not skipped in favour of the numbers below it: X1 beside 1000
    // still raises the error. The empty code fails only where it is the greatest; beside 005 it
    // was passed over in the test of new codes.
    const Case cases[] = {
        {"FGrupo, greatest code not a number",
         {"INSERT INTO GRUPROD VALUES ('X1', 'OUTRO')"},
         false,
         [](TConversao& c) { return c.FGrupo("A"); }},
        {"FGrupo, a number below a greatest code that is not one",
         {"INSERT INTO GRUPROD VALUES ('X1', 'OUTRO')", "INSERT INTO GRUPROD VALUES ('1000', 'MAIS UM')"},
         false,
         [](TConversao& c) { return c.FGrupo("A"); }},
        {"FGrupo, greatest code empty but not null",
         {"INSERT INTO GRUPROD VALUES ('', 'OUTRO')"},
         false,
         [](TConversao& c) { return c.FGrupo("A"); }},
        {"FCidade, greatest code not a number",
         {"INSERT INTO CIDADES VALUES ('X1', 'OUTRA', 'MG', '')"},
         false,
         [](TConversao& c) { return c.FCidade("A", "MG", ""); }},
        {"FClassificacaoFiscal, greatest code not a number",
         {"INSERT INTO CLASFISC VALUES ('X1', '1', '1', '999')"},
         false,
         [](TConversao& c) { return c.FClassificacaoFiscal("22030000", ""); }},
        {"FLocProd, database closed", {}, true, [](TConversao& c) { return c.FLocProd("A"); }},
        {"FGrupoComCodigoPredefinido, database closed",
         {},
         true,
         [](TConversao& c) { return c.FGrupoComCodigoPredefinido("1", "A"); }},
        {"FRetornaCodClasFis, database closed", {}, true, [](TConversao& c) { return c.FRetornaCodClasFis("1"); }},
        {"FRetornaMaquina, database closed", {}, true, [](TConversao& c) { return c.FRetornaMaquina("1"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        TMessageRecorder messages;
        Seed(t, k.seed);
        // Only after seeding, which needs the connection open.
        if (k.closed)
            t.Db().Close();
        TConversao conv(t.Db());
        // The type tells the caller what went wrong: EDatabaseError for a statement that could not
        // run, EConvertError for a code that could not be read as a number.
        if (k.closed)
            EXPECT_THROW(k.call(conv), EDatabaseError);
        else
            EXPECT_THROW(k.call(conv), EConvertError);
        // These members throw and show nothing, so the caller is the only one to report the error.
        EXPECT_TRUE(messages.Entries.empty());
    }
}

// The width is the column's as the database declares it; nothing is cut to fit, nothing
// is written, and no code comes back without its row.
TEST_P(ConsultasReferencia, ANewCodeLongerThanItsColumnIsRefusedNamingTableAndCode)
{
    // Each seed holds the greatest code its column can take, so the next one needs one character
    // more.
    struct Case {
        const char* label;
        QStringList seed;
        Call call;
        const char* guarded;  // the warning's start; null: the error reaches the caller
        const char* error;
        // Counts what is stored after the refusal; the seeded row must be the only one.
        const char* countSql;
        const char* count;
    };
    // The limit is the column's width and not the fill width: FGrupo fills to 3 and goes on to
    // 1000 without complaint, but its column holds 5, so only 100000 is refused. For FAplicacao
    // the count "10" is the seeded application with no link, as the refusal comes before the link
    // is tried.
    const Case cases[] = {
        {"FFamilia after 99", Codes("FAMILIA", "CODIGO", 2, 99, 99),
         [](TConversao& c) { return c.FFamilia("Limpeza"); }, "Erro ao converter Família. Motivo: ",
         "O novo código 100 da tabela FAMILIA não cabe na coluna CODIGO, de 2 caracteres: a linha não foi gravada.",
         "SELECT COUNT(*) FROM FAMILIA", "1"},
        {"FFabricante after 99999", Codes("CADFABR", "CODFABRIC", 5, 99999, 99999),
         [](TConversao& c) { return c.FFabricante("Acme"); }, "Erro ao converter Fabricante. Motivo: ",
         "O novo código 100000 da tabela CADFABR não cabe na coluna CODFABRIC, de 5 caracteres: a linha não foi "
         "gravada.",
         "SELECT COUNT(*) FROM CADFABR", "1"},
        {"FAplicacao after 9999, no link either", Codes("APLICACOES", "CODAPLIC", 4, 9999, 9999),
         [](TConversao& c) { return c.FAplicacao("Motor", "000001"); }, "Erro ao converter Aplicações. Motivo: ",
         "O novo código 10000 da tabela APLICACOES não cabe na coluna CODAPLIC, de 4 caracteres: a linha não foi "
         "gravada.",
         "SELECT (SELECT COUNT(*) FROM APLICACOES) * 10 + (SELECT COUNT(*) FROM PRODAPLIC) FROM RDB$DATABASE", "10"},
        {"FGrupo after 99999", Codes("GRUPROD", "CODGRUPO", 3, 99999, 99999),
         [](TConversao& c) { return c.FGrupo("Bebidas"); }, nullptr,
         "O novo código 100000 da tabela GRUPROD não cabe na coluna CODGRUPO, de 5 caracteres: a linha não foi "
         "gravada.",
         "SELECT COUNT(*) FROM GRUPROD", "1"},
        {"FClassificacaoFiscal after 9999", Codes("CLASFISC", "CODCLASFIS", 4, 9999, 9999),
         [](TConversao& c) { return c.FClassificacaoFiscal("22030000", ""); }, nullptr,
         "O novo código 10000 da tabela CLASFISC não cabe na coluna CODCLASFIS, de 4 caracteres: a linha não foi "
         "gravada.",
         "SELECT COUNT(*) FROM CLASFISC", "1"},
        {"FRetornaCodClasFis after 9999", Codes("CLASFISC", "CODCLASFIS", 4, 9999, 9999),
         [](TConversao& c) { return c.FRetornaCodClasFis("22030000"); }, nullptr,
         "O novo código 10000 da tabela CLASFISC não cabe na coluna CODCLASFIS, de 4 caracteres: a linha não foi "
         "gravada.",
         "SELECT COUNT(*) FROM CLASFISC", "1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        Seed(t, k.seed);
        TMessageRecorder messages;
        TConversao conv(t.Db());
        const QString error = QString::fromUtf8(k.error);
        if (k.guarded) {
            // Empty, unlike the insert refused by a trigger, where the code had already become the
            // result. Here the code is dropped together with its row.
            EXPECT_EQ(k.call(conv), "");
            ASSERT_EQ(messages.Entries.size(), 1u);
            EXPECT_EQ(messages.Entries[0].Kind, TMsgKind::Warning);
            EXPECT_EQ(messages.Entries[0].Text, QString::fromUtf8(k.guarded) + QChar(13) + error);
        } else {
            // Stays empty if nothing is thrown, and then the comparison below fails. Catching the
            // exception by hand lets the whole text be compared, which EXPECT_THROW does not do.
            QString raised;
            try {
                k.call(conv);
            } catch (const Exception& e) {
                raised = e.Message();
            }
            EXPECT_EQ(raised, error);
            EXPECT_TRUE(messages.Entries.empty());
        }
        // Commits before counting, so an insert left pending by a member that does not commit
        // would show as well.
        EXPECT_EQ(CommittedScalar(t, k.countSql), k.count);
    }
}

// A store's column may be wider than the test schema's: the code is stored whole.
TEST_P(ConsultasReferencia, AWiderColumnTakesTheLongerCodeWhole)
{
    // The width is the one the column is given before the call, two characters more than in the
    // test schema for CLASFISC and one more for FAMILIA.
    struct Case {
        const char* label;
        const char* table;
        const char* column;
        int width;
        QStringList seed;
        Call call;
        QString expected;
        QString stored;  // the codes, in the column's order
    };
    // The codes are sorted as text, so 10000 stands before 9999 and 100 before 99. The same seeds
    // are refused by the narrower columns in the test above.
    const Case cases[] = {
        {"FClassificacaoFiscal", "CLASFISC", "CODCLASFIS", 6, Codes("CLASFISC", "CODCLASFIS", 4, 9999, 9999),
         [](TConversao& c) { return c.FClassificacaoFiscal("22030000", ""); }, "10000", "10000,9999"},
        {"FRetornaCodClasFis", "CLASFISC", "CODCLASFIS", 6, Codes("CLASFISC", "CODCLASFIS", 4, 9999, 9999),
         [](TConversao& c) { return c.FRetornaCodClasFis("22030000"); }, "10000", "10000,9999"},
        {"FFamilia", "FAMILIA", "CODIGO", 3, Codes("FAMILIA", "CODIGO", 2, 99, 99),
         [](TConversao& c) { return c.FFamilia("Limpeza"); }, "100", "100,99"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        // Only the width changes. The type follows the shape, so the CHAR shapes still return
        // blank-padded codes.
        t.Exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3(%4)")
                   .arg(k.table, k.column, Formato().CharColumns ? "CHAR" : "VARCHAR")
                   .arg(k.width));
        // After the column is widened, as the table is still empty at that point.
        Seed(t, k.seed);
        TMessageRecorder messages;
        TConversao conv(t.Db());
        EXPECT_EQ(k.call(conv), k.expected);
        EXPECT_EQ(Committed(t, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(k.column, k.table)), k.stored);
        EXPECT_TRUE(messages.Entries.empty());
    }
}

TEST_P(ConsultasReferencia, UnidadeIsItsOwnKey)
{
    // There is no separate code: the prepared text is both the key and the result. The rows are
    // the total after both calls.
    struct Case {
        const char* label;
        QStringList seed;
        QString unidade;
        QString expected;
        int rows;
    };
    // "unidade" loses its seventh letter and becomes UNIDAD. The empty unit is a key like any
    // other: it is stored beside UN, which makes two rows.
    const Case cases[] = {
        {"cut to 6 and upper-cased", {}, "unidade", "UNIDAD", 1},
        {"found", {"INSERT INTO UNIDADES VALUES ('KG')"}, "kg", "KG", 1},
        {"the empty unit", {"INSERT INTO UNIDADES VALUES ('UN')"}, "", "", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        TMessageRecorder messages;
        Seed(t, k.seed);
        TConversao conv(t.Db());
        EXPECT_EQ(conv.FUnidade(k.unidade), k.expected);
        // The second call must find the row of the first; the single row counted below shows that
        // it did.
        EXPECT_EQ(conv.FUnidade(k.unidade), k.expected);
        EXPECT_EQ(CommittedScalar(t, "SELECT COUNT(*) FROM UNIDADES WHERE UNIDADE = '" + k.expected + "'"), "1");
        // Relies on the commit made by the line above.
        EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM UNIDADES"), QString::number(k.rows));
        EXPECT_TRUE(messages.Entries.empty());
    }
}

TEST_P(ConsultasReferencia, UnidadeWithTheDatabaseUnreachableShowsItsMessageAndReturnsTheUnit)
{
    TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
    TMessageRecorder messages;
    // Closed before the call, so both the search and the insert are out of reach.
    t.Db().Close();
    TConversao conv(t.Db());
    // The unit is worked out from the text alone, so it can be returned without the database, cut
    // and in capitals as usual.
    EXPECT_EQ(conv.FUnidade("unidade"), "UNIDAD");
    ASSERT_EQ(messages.Entries.size(), 1u);
    EXPECT_EQ(messages.Entries[0].Kind, TMsgKind::Warning);
    // The message is fixed and gives no reason, unlike the warnings of FFabricante, FFamilia and
    // FAplicacao, which add the error's own text after a carriage return.
    EXPECT_EQ(messages.Entries[0].Text, "Erro ao converter Unidade.");
}

TEST_P(ConsultasReferencia, PredefinedCodesAreZeroFilledButReturnedAsPassed)
{
    // One database for all three calls, as the second must meet the row stored by the first.
    TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
    TConversao conv(t.Db());
    EXPECT_EQ(conv.FGrupoComCodigoPredefinido("7", "bebidas e sucos"), "7");
    // The code alone decides: 007 is the filled form of 7, so the row is found and nothing is
    // added. Its description stays as the first call stored it, and "outra" is ignored.
    EXPECT_EQ(conv.FGrupoComCodigoPredefinido("007", "outra"), "007");
    EXPECT_EQ(conv.FSubGrupoComCodigoPredefinido("3", "12", QStringLiteral("refrigerantes ação e similares lata")),
              "12");
    EXPECT_EQ(Committed(t, "SELECT CODGRUPO, DESCRICAO FROM GRUPROD"), "007|BEBIDAS E SUCOS");
    // The group 3 becomes 003 and the subgroup 12 becomes 012, while the call returned 12. The
    // description is cut to 30 characters, which ends it after SIMILARES, and the accented letters
    // keep their case.
    EXPECT_EQ(Committed(t, "SELECT CODGRUPO, CODSUBGRUPO, DESCRICAO FROM SUBGRUP"),
              QStringLiteral("003|012|REFRIGERANTES AçãO E SIMILARES"));
}

// Both codes keep their last three characters in the search as in the insert, so the
// second call finds the row the first stored.
TEST_P(ConsultasReferencia, SubGrupoSearchesForThePairItStores)
{
    // The stored pair is written as group and subgroup, each in its three-character form.
    struct Case {
        const char* label;
        QStringList seed;
        const char* grupo;
        const char* subgrupo;
        const char* stored;
    };
    // 1001 is reduced to 001 and 1012 to 012. Group 1001 therefore shares the row of group 001, as
    // the last case shows: the pair stored before is found and no row is added.
    const Case cases[] = {
        {"group 1001", {}, "1001", "5", "001|005"},
        {"subgroup 1012", {}, "7", "1012", "007|012"},
        {"pair 001/005 stored before", {"INSERT INTO SUBGRUP VALUES ('001', '005', 'X')"}, "1001", "5", "001|005"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        Seed(t, k.seed);
        TConversao conv(t.Db());
        // The subgroup comes back as passed, 1012 and not the 012 that is stored, so a caller
        // cannot use the result to find the row.
        EXPECT_EQ(conv.FSubGrupoComCodigoPredefinido(k.grupo, k.subgrupo, "Refrigerantes"), k.subgrupo);
        EXPECT_EQ(conv.FSubGrupoComCodigoPredefinido(k.grupo, k.subgrupo, "Refrigerantes"), k.subgrupo);
        EXPECT_EQ(Committed(t, "SELECT CODGRUPO, CODSUBGRUPO FROM SUBGRUP"), k.stored);
    }
}

TEST_P(ConsultasFiscais, BlankNcmRunsNothing)
{
    // Blanks and tabs count as blank, and an NBM given beside such an NCM does not lead to a
    // search either.
    const Call calls[] = {
        [](TConversao& c) { return c.FClassificacaoFiscal("", "12345678"); },
        [](TConversao& c) { return c.FClassificacaoFiscal(" \t ", "12345678"); },
        [](TConversao& c) { return c.FRetornaCodClasFis("   "); },
    };
    for (const Call& call : calls) {
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        // A closed connection would make any statement fail.
        t.Db().Close();
        TConversao conv(t.Db());
        // These two members pass database errors on to the caller, so an empty result on a closed
        // connection shows that they returned before any statement.
        EXPECT_EQ(call(conv), "");
    }
}

TEST_P(ConsultasFiscais, ClassificationIsSearchedAsPassedAndStoredTrimmed)
{
    // The code returned and the code whose row is read back are given separately, and the row is
    // compared in all its three other columns.
    struct Case {
        const char* label;
        QStringList seed;
        Call call;
        QString expected;
        const char* storedCode;
        const char* stored;  // CODIGONCM|CODNBM|CODNATRECEITA
    };
    // The row that " 12345678" resembles but must not match, because of its leading blank.
    const QString stored = QStringLiteral("INSERT INTO CLASFISC VALUES ('0001', '12345678', '12345678', '100')");
    // Searching and storing treat the NCM differently. " 12345678" is searched with its blank,
    // misses the row 0001 and is stored trimmed under 0002, so two rows then hold the same NCM.
    // Values are trimmed before they are cut to 8: " 87654321 " keeps all its digits, where
    // cutting first would lose the last. FClassificacaoFiscal stores an empty NBM as it is, while
    // FRetornaCodClasFis, which is given none, writes the NCM in both columns. The last column
    // gets 999 in each new row.
    const Case cases[] = {
        {"leading blank is searched",
         {stored},
         [](TConversao& c) { return c.FClassificacaoFiscal(" 12345678", ""); },
         "0002",
         "0002",
         "12345678||999"},
        {"NBM of 10 characters",
         {},
         [](TConversao& c) { return c.FClassificacaoFiscal("22030000", "2203000010"); },
         "0001",
         "0001",
         "22030000|22030000|999"},
        {"NCM trimmed and cut",
         {},
         [](TConversao& c) { return c.FClassificacaoFiscal("220300009 ", " 87654321 "); },
         "0001",
         "0001",
         "22030000|87654321|999"},
        {"FRetornaCodClasFis stores the NCM twice",
         {stored},
         [](TConversao& c) { return c.FRetornaCodClasFis(" 22030000 "); },
         "0002",
         "0002",
         "22030000|22030000|999"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
        Seed(t, k.seed);
        TConversao conv(t.Db());
        EXPECT_EQ(k.call(conv), k.expected);
        EXPECT_EQ(Committed(t, QStringLiteral(
                                   "SELECT CODIGONCM, CODNBM, CODNATRECEITA FROM CLASFISC WHERE CODCLASFIS = '%1'")
                                   .arg(k.storedCode)),
                  k.stored);
    }
}

TEST_P(ConsultasFiscais, NewApplicationIsLinkedToTheProductAndCommitted)
{
    TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
    TMessageRecorder messages;
    TConversao conv(t.Db());
    EXPECT_EQ(conv.FAplicacao("Motor de Arranque 12V", " 00042"), "0001");
    // Must come before Committed, which would itself end a transaction left open and so hide a
    // missing commit.
    EXPECT_FALSE(t.Db().DefaultTransaction().Active());
    EXPECT_EQ(Committed(t, "SELECT CODAPLIC, APLICACAO FROM APLICACOES"), "0001|Motor de Arranq");
    // The product code goes into the link as passed, with its leading blank, while the
    // application's text is cut to 15 characters. The link must carry the same code that the call
    // returned.
    EXPECT_EQ(Committed(t, "SELECT CODAPLIC, CODPROD FROM PRODAPLIC"), "0001| 00042");
    EXPECT_TRUE(messages.Entries.empty());
}

TEST_P(ConsultasFiscais, MachineOfASerialNumber)
{
    TTestDatabase t(TTestDatabase::Access::Embedded, Formato());
    // Two machines: one with a code that fills three characters, one with a shorter code that must
    // come back without padding.
    Seed(t, {"INSERT INTO PDVFISC VALUES ('BE091210100011', '003')", "INSERT INTO PDVFISC VALUES ('BE2', '7')"});
    TConversao conv(t.Db());
    EXPECT_EQ(conv.FRetornaMaquina("BE091210100011"), "003");
    EXPECT_EQ(conv.FRetornaMaquina("BE2"), "7");
    // The beginning of a stored serial number is not enough. The whole number must match, and no
    // match gives an empty text, not an error.
    EXPECT_EQ(conv.FRetornaMaquina("BE0912101000"), "");
}
