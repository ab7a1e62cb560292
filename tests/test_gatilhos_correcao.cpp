/*
 * Checks which triggers GatilhosCorrecao finds in a database, and that the correction reports the
 * same with PorProduto off and on. The first suite runs the DDL of each entry of kGatilhos on a
 * new database and compares the two flags answered. The second test runs ExecutaCorrecao on
 * equally seeded databases, once for each value of PorProduto, for every schema shape and with
 * products updated or not. The reports are collected in TCorrectedProducts and turned into text by
 * Relato and Exato, so that a plain comparison shows any difference in value, kind or order.
 */
#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>

#include "controllers/ClassesConversaoController.h"
#include "controllers/GatilhosCorrecao.h"
#include "controllers/ProdutoCorrigido.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "support/CorrectedProducts.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"

// The triggers the run's writes set off: where none of PRODUTO fires on update, the block
// answers what the update writes once instead of reading every row back, and the report
// must stay what reading each row back gives, on every shape of a store's database.
namespace {

using Access = TTestDatabase::Access;

struct TGatilho {
    // Becomes the end of the test's name, so it must be unique and made of ASCII letters, digits
    // or underscores, as GoogleTest requires.
    const char* Nome;
    // Run in order, since a later statement may change what an earlier one made, as ALTER TRIGGER
    // does.
    std::vector<const char*> Ddl;
    bool Alteracao;  // of PRODUTO
    bool Inclusao;   // into PRODUTODETALHE
};

// A trigger counts if the event is among those it fires on, whatever their order and whether
// before or after: AFTER DELETE OR INSERT OR UPDATE on PRODUTO gives true for the update, AFTER
// INSERT OR DELETE gives false. An inactive one does not count. Firebird carries out CHECK
// constraints and cascading foreign keys with triggers of its own, so these count too, and the
// cascade's trigger sits on the referenced table, here PRODUTO.
const TGatilho kGatilhos[] = {
    {"None", {}, false, false},
    {"BeforeUpdate", {"CREATE TRIGGER G FOR PRODUTO BEFORE UPDATE AS BEGIN END"}, true, false},
    {"AfterUpdate", {"CREATE TRIGGER G FOR PRODUTO AFTER UPDATE AS BEGIN END"}, true, false},
    {"BeforeInsert", {"CREATE TRIGGER G FOR PRODUTO BEFORE INSERT AS BEGIN END"}, false, false},
    {"AfterDelete", {"CREATE TRIGGER G FOR PRODUTO AFTER DELETE AS BEGIN END"}, false, false},
    {"BeforeInsertOrUpdate", {"CREATE TRIGGER G FOR PRODUTO BEFORE INSERT OR UPDATE AS BEGIN END"}, true, false},
    {"AfterInsertOrDelete", {"CREATE TRIGGER G FOR PRODUTO AFTER INSERT OR DELETE AS BEGIN END"}, false, false},
    {"AfterDeleteOrInsertOrUpdate",
     {"CREATE TRIGGER G FOR PRODUTO AFTER DELETE OR INSERT OR UPDATE AS BEGIN END"},
     true,
     false},
    {"BeforeUpdateMadeInactive",
     {"CREATE TRIGGER G FOR PRODUTO BEFORE UPDATE AS BEGIN END", "ALTER TRIGGER G INACTIVE"},
     false,
     false},
    {"ACheckOfPRODUTO", {"ALTER TABLE PRODUTO ADD CHECK (ALIQISS >= 0)"}, true, false},
    {"AForeignKeyCascadingFromPRODUTO",
     {"ALTER TABLE PRODUTO ADD CONSTRAINT UQ_DESCRICAO UNIQUE (DESCRICAO)",
      "CREATE TABLE F (D VARCHAR(50) REFERENCES PRODUTO (DESCRICAO) ON UPDATE CASCADE)"},
     true,
     false},
    {"BeforeUpdateOfTheDetail", {"CREATE TRIGGER G FOR PRODUTODETALHE BEFORE UPDATE AS BEGIN END"}, false, false},
    {"BeforeInsertOfTheDetail", {"CREATE TRIGGER G FOR PRODUTODETALHE BEFORE INSERT AS BEGIN END"}, false, true},
    {"AfterUpdateOrInsertOfTheDetail",
     {"CREATE TRIGGER G FOR PRODUTODETALHE AFTER UPDATE OR INSERT AS BEGIN END"},
     false,
     true},
    {"AfterInsertOfTheDetailMadeInactive",
     {"CREATE TRIGGER G FOR PRODUTODETALHE AFTER INSERT AS BEGIN END", "ALTER TRIGGER G INACTIVE"},
     false,
     false},
    {"ACheckOfTheDetail", {"ALTER TABLE PRODUTODETALHE ADD CHECK (ALIQPIS >= 0)"}, false, true},
};

class Gatilhos : public ::testing::TestWithParam<TGatilho> {};

// Each value with its kind and, for a float, its bits.
QString Exato(const TFieldValue& v)
{
    // The kind comes first so that values with the same digits stay apart, such as the text '4'
    // and the integer 4.
    switch (v.Kind) {
    case TFieldValue::TKind::Null:
        return QStringLiteral("null");
    case TFieldValue::TKind::Text:
        return QStringLiteral("text '") + v.Text + QLatin1Char('\'');
    case TFieldValue::TKind::Integer:
        return QStringLiteral("integer ") + QString::number(v.Integer);
    case TFieldValue::TKind::Decimal:
        return QStringLiteral("decimal ") + v.Text;
    case TFieldValue::TKind::Float: {
        // The bits are written as 16 hexadecimal digits, so 1.0 gives 3ff0000000000000. Rounding
        // in a decimal text could hide a difference in the last bits, and == would take 0.0 and
        // -0.0 for the same.
        quint64 bits = 0;
        std::memcpy(&bits, &v.Float, sizeof bits);
        return QStringLiteral("float %1").arg(bits, 16, 16, QLatin1Char('0'));
    }
    }
    // The switch has no default, so a compiler can warn of a kind added without its case; until it
    // has one, such a value gives an empty text.
    return QString();
}

// Every product the run reported, whole, each value exactly.
QStringList Relato(const TCorrectedProducts& produtos)
{
    // Products and rows keep the order of the report, so two reports with the same content in
    // another order compare as different.
    QStringList linhas;
    for (const TProdutoCorrigido& p : produtos.All) {
        QStringList partes{QString::number(p.Numero), p.CodProd, QString::fromLatin1(p.ChaveDetalhe.toHex())};
        for (const TLinhaCorrigida& l : p.Linhas) {
            // The two flags follow the key as digits: a row with values before but none after ends
            // in 10.
            partes << QString::fromLatin1(l.Chave.toHex()) + QString::number(l.TemAntes) + QString::number(l.TemDepois);
            // One index walks both lists, so Depois must hold at least as many values as Antes.
            for (std::size_t i = 0; i < l.Antes.size(); ++i)
                partes << Exato(l.Antes[i]) + QStringLiteral(" > ") + Exato(l.Depois[i]);
        }
        linhas << partes.join(QStringLiteral(" | "));
    }
    return linhas;
}

}  // namespace

TEST_P(Gatilhos, TheDatabaseSaysWhichOfTheRunsWritesSetOffATrigger)
{
    TTestDatabase t;
    for (const char* ddl : GetParam().Ddl)
        t.Exec(QString::fromLatin1(ddl));
    const TGatilhosCorrecao gatilhos = GatilhosCorrecao(t.Db());
    EXPECT_EQ(gatilhos.ProdutoNaAlteracao, GetParam().Alteracao);
    EXPECT_EQ(gatilhos.DetalheNaInclusao, GetParam().Inclusao);
}

INSTANTIATE_TEST_SUITE_P(Casos, Gatilhos, ::testing::ValuesIn(kGatilhos),
                         [](const auto& info) { return std::string(info.param.Nome); });

// The first product written has two rows (both wait for what the update wrote), and the
// values must reach each column's type and character set as the update stores them.
TEST(ValoresGravados, WithoutAnUpdateTriggerTheReportIsWhatReadingEachRowBackGives)
{
    std::vector<TSchemaShape> formas = SchemaShapes();
    formas.push_back(KeyedSchema());
    const TFormatSettingsGuard formatos;
    FormatSettings() = BrazilianFormatSettings();
    TMessageRecorder caixas;
    TRecordingGauge gauge;
    TRecordingLabel label;
    TStringList valores = TypicalList();
    // A letter outside ASCII, whose bytes depend on the character set, and different from the
    // seeded N, so the last check can tell whether the update happened.
    valores.SetValues(QStringLiteral("SUBSTRIB"), QString::fromUtf8("Ç"));
    // Any rounding of the three decimal places by the column must appear alike in both reports.
    valores.SetValues(QStringLiteral("LUCROST"), QStringLiteral("35,255"));
    for (const TSchemaShape& forma : formas) {
        for (const bool atualiza : {true, false}) {
            SCOPED_TRACE(std::string(forma.Name) + (atualiza ? " updating" : " not updating"));
            QStringList relatos[2];
            for (const bool porProduto : {false, true}) {
                // Each pass needs its own database, because the first run's writes would change
                // what the second finds.
                TTestDatabase t(Access::Embedded, forma);
                // Where the product code is a key, 000002 cannot be seeded twice, so the repeat is
                // dropped.
                t.SeedProducts(forma.ProductCodeKey ? QStringList{"000002", "000001", "000003", "000004"}
                                                    : QStringList{"000002", "000001", "000002", "000003", "000004"},
                               {"000001", "000004"});
                // With an update trigger on PRODUTO the rows would be read back anyway, and the
                // comparison would prove nothing.
                ASSERT_FALSE(GatilhosCorrecao(t.Db()).ProdutoNaAlteracao);
                TCorrectedProducts relato;
                TOpcoesCorrecao opcoes;
                opcoes.PorProduto = porProduto;
                opcoes.Corrigidos = &relato;
                const TResultadoCorrecao r = TClassesConversaoController().ExecutaCorrecao(valores, atualiza, t.Db(),
                                                                                           t.Db().DefaultTransaction(),
                                                                                           gauge, label, opcoes);
                ASSERT_TRUE(r.Concluida) << r.Mensagem.toStdString();
                // The bool picks the slot: 0 for the run without PorProduto, 1 for the run with
                // it.
                relatos[porProduto] = Relato(relato);
            }
            EXPECT_EQ(relatos[0], relatos[1]);
            // Equal reports could both be empty or wrong, so the content is checked too. Of the
            // four codes, 000001 and 000004 are seeded with their detail, which leaves 000002 and
            // 000003; the repeated 000002 is one product.
            ASSERT_EQ(relatos[0].size(), 2);
            EXPECT_TRUE(relatos[0][0].contains(atualiza ? QString::fromUtf8("text 'N' > text 'Ç'")
                                                        : QStringLiteral("text 'N' > text 'N'")))
                << relatos[0][0].toStdString();
        }
    }
}
