// The reports' descriptions, asked for thousands of rows at once: each row's own, in the
// keys' order, on every shape of the schema and through the server.

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "reports/DescricoesProdutos.h"
#include "support/SchemaShape.h"
#include "support/TestSupport.h"

namespace {

using Access = TTestDatabase::Access;

struct TCaso {
    TSchemaShape Forma;
    Access Acesso;
};

std::vector<TCaso> Casos()
{
    std::vector<TCaso> casos;
    for (const TSchemaShape& forma : SchemaShapes())
        for (const Access acesso : {Access::Embedded, Access::Server})
            casos.push_back({forma, acesso});
    return casos;
}

class Descricoes : public ::testing::TestWithParam<TCaso> {};

TEST_P(Descricoes, EachKeyGetsItsRowsDescriptionAsAPlainSelectReadsItInTheKeysOrder)
{
    NEEDS_LOCAL_SERVER(GetParam().Acesso);
    TTestDatabase t(GetParam().Acesso, GetParam().Forma);
    // A code on two rows, a text with an accent and the separator, one padded by a CHAR
    // column, one without a description, and a row deleted before the question.
    t.Exec(QString::fromUtf8("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000001', 'CAFÉ; 500 G')"));
    t.Exec("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000001', 'OUTRA LINHA')");
    t.Exec("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000002', 'CURTA  ')");
    t.Exec("INSERT INTO PRODUTO (CODPROD) VALUES ('000003')");
    t.Exec("INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000004', 'APAGADA')");
    std::vector<QByteArray> chaves;
    std::vector<QString> lidas;
    {
        TIBQuery q(&t.Db());
        q.SQL().SetText("SELECT RDB$DB_KEY, DESCRICAO FROM PRODUTO ORDER BY CODPROD, DESCRICAO");
        for (q.Open(); !q.Eof(); q.Next()) {
            chaves.push_back(q.Fields(0).AsBytes());
            lidas.push_back(q.Fields(1).AsString());
        }
    }
    ASSERT_EQ(chaves.size(), 5u);
    t.Db().DefaultTransaction().Commit();
    t.Exec("DELETE FROM PRODUTO WHERE CODPROD = '000004'");
    // What the report showed when it asked row by row: the column's text without the
    // blanks a CHAR column pads it with, nothing for a row that is gone.
    std::vector<QString> esperadas;
    for (QString lida : lidas) {
        while (lida.endsWith(' '))
            lida.chop(1);
        esperadas.push_back(lida);
    }
    esperadas[4] = QString();
    if (QLatin1String(GetParam().Forma.Name) == QLatin1String(WrittenSchema().Name)) {
        EXPECT_EQ(esperadas[0], QString::fromUtf8("CAFÉ; 500 G"));
        EXPECT_EQ(esperadas[2], "CURTA");
    }

    // Over more keys than one question takes, repeated, with an empty key and a key no
    // row can have among them.
    std::vector<QByteArray> perguntadas;
    std::vector<QString> devidas;
    const std::vector<QByteArray> extras = {QByteArray(), QByteArray("\x01\x02\x03", 3)};
    for (int i = 0; perguntadas.size() < 6500; ++i) {
        const std::size_t k = std::size_t(i) % (chaves.size() + extras.size());
        perguntadas.push_back(k < chaves.size() ? chaves[k] : extras[k - chaves.size()]);
        devidas.push_back(k < chaves.size() ? esperadas[k] : QString());
    }
    TDescricoesDoBanco descricoes(t.Db());
    EXPECT_EQ(descricoes.Descricoes(perguntadas), devidas);
    // The same question again, on the statement kept prepared, and an empty one.
    EXPECT_EQ(descricoes.Descricoes({chaves[4], chaves[0]}), (std::vector<QString>{QString(), esperadas[0]}));
    EXPECT_TRUE(descricoes.Descricoes({}).empty());
}

std::string Nome(const ::testing::TestParamInfo<TCaso>& info)
{
    return std::string(info.param.Forma.Name) + (info.param.Acesso == Access::Server ? "Server" : "Embedded");
}

INSTANTIATE_TEST_SUITE_P(Formas, Descricoes, ::testing::ValuesIn(Casos()), Nome);

}  // namespace
