// Every text the undo's batch can take is compiled by the server, without running it: a
// hole left in the text or a statement the server refuses fails here, on each shape of the
// schema and through the local server, not in a store's undo.

#include <gtest/gtest.h>

#include "controllers/ValoresCorrecao.h"
#include "db/IBTransaction.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/FormatSettings.h"
#include "support/BlockPreparation.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"
#include "undo/ReversaoEmLote.h"

namespace {

using Access = TTestDatabase::Access;
using TForma = TReversaoEmLote::TFormaLote;

// The batch's steps written out for one product, two, and as many as a statement takes
// (each product takes four of the 256 contexts Firebird 3 allows a statement), and the
// loop for one product and at its capacity on this database (its packed parameters at
// their longest); each with no detail value typed, and with the typical ones.
std::vector<TForma> Formas(TIBDatabase& db)
{
    return {{false, 1},
            {false, 2},
            {false, TReversaoEmLote::Lugares},
            {true, 1},
            {true, TReversaoEmLote::CapacidadeDoLaco(db)}};
}

QString NomeForma(const TForma& f, bool valores)
{
    return QStringLiteral("%1 of %2, %3")
        .arg(f.EmLaco ? QStringLiteral("loop") : QStringLiteral("written out"))
        .arg(f.Produtos)
        .arg(valores ? QStringLiteral("typical values") : QStringLiteral("no values"));
}

// Prepares every variant's text on t's connection; a failure names the variant, says the
// server's words and shows the text.
void PreparaTodas(TTestDatabase& t)
{
    FormatSettings() = BrazilianFormatSettings();
    TConverteProdutoDetalhe detalhe(t.Db());
    TConverteProduto produto(t.Db());
    for (const bool comValores : {false, true}) {
        // The undo takes the run's values as the journal keeps them, never the update's.
        const TValoresCorrecao valores = ValoresCorrecao(comValores ? TypicalList() : TStringList(), false, detalhe,
                                                         produto);
        for (const TForma& forma : Formas(t.Db()))
            PrepareBlock(t.Db(), NomeForma(forma, comValores),
                         [&] { return TReversaoEmLote::TextoDoLote(t.Db(), valores, forma); });
    }
    t.Db().DefaultTransaction().Rollback();
}

}  // namespace

TEST(ReversaoBloco, EveryVariantOfTheBatchCompilesOnEveryShapeOfTheSchema)
{
    ForEachSchemaShape(PreparaTodas);
}

TEST(ReversaoBloco, EveryVariantOfTheBatchCompilesThroughTheLocalServer)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    TTestDatabase t(Access::Server);
    if (!TReversaoEmLote::Suportado(t.Db()))
        GTEST_SKIP() << "a Firebird " << ServerSeries() << " server undoes one product a statement, never in batches";
    PreparaTodas(t);
}
