// Every text the correction's block can take is compiled by the server, without running
// it: a hole left in the text or a statement the server refuses fails here, on each shape
// of the schema and through the local server, not in a store's run.

#include <gtest/gtest.h>

#include "controllers/CorrecaoEmBloco.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBTransaction.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/FormatSettings.h"
#include "support/BlockPreparation.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"

namespace {

using Access = TTestDatabase::Access;
using TLinhas = TCorrecaoEmBloco::TLinhasDoCodigo;

struct TVariante {
    const char* Nome;
    TLinhas Linhas;
    bool ComValores;
    bool AtualizaProdutos;
    bool DepoisPorLinha;
};

// The ways of meeting a code's other rows, with or without values, with or without the
// product update, and what the update writes answered once or after each row.
std::vector<TVariante> Variantes()
{
    const std::pair<const char*, TLinhas> linhas[] = {{"unique", TLinhas::Unica},
                                                      {"lookedfor", TLinhas::Procuradas},
                                                      {"watched", TLinhas::Vigiadas}};
    std::vector<TVariante> variantes;
    for (const auto& [nome, l] : linhas)
        for (const bool valores : {false, true})
            for (const bool atualiza : {false, true})
                for (const bool depois : {false, true})
                    variantes.push_back({nome, l, valores, atualiza, depois});
    return variantes;
}

QString NomeVariante(const TVariante& v)
{
    return QStringLiteral("%1, %2, %3, %4")
        .arg(QLatin1String(v.Nome), v.ComValores ? QStringLiteral("values") : QStringLiteral("no values"),
             v.AtualizaProdutos ? QStringLiteral("update") : QStringLiteral("no update"),
             v.DepoisPorLinha ? QStringLiteral("after each row") : QStringLiteral("after once"));
}

// Prepares every variant's text on t's connection; a failure names the variant, says the
// server's words and shows the text.
void PreparaTodas(TTestDatabase& t)
{
    FormatSettings() = BrazilianFormatSettings();
    TConverteProdutoDetalhe detalhe(t.Db());
    TConverteProduto produto(t.Db());
    const TStringList parametros = TypicalList();
    for (const TVariante& v : Variantes()) {
        const TValoresCorrecao valores = ValoresCorrecao(parametros, v.AtualizaProdutos, detalhe, produto);
        const TCorrecaoEmBloco::TFormaBloco forma{v.Linhas, v.DepoisPorLinha, v.AtualizaProdutos,
                                                  v.ComValores ? &valores : nullptr, t.Db().Charset()};
        PrepareBlock(t.Db(), NomeVariante(v), [&] { return TCorrecaoEmBloco::Comando(forma); });
    }
    t.Db().DefaultTransaction().Rollback();
}

}  // namespace

TEST(CorrecaoEmBloco, EveryVariantOfTheBlockCompilesOnEveryShapeOfTheSchema)
{
    ForEachSchemaShape(PreparaTodas);
}

TEST(CorrecaoEmBloco, EveryVariantOfTheBlockCompilesThroughTheLocalServer)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    if (!TCorrecaoEmBloco::Suportado(t.Db()))
        GTEST_SKIP() << "a Firebird " << ServerSeries()
                     << " server is walked one statement per product, never given the block";
    PreparaTodas(t);
}
