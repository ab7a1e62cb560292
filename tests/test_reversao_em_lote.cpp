// undo by batches against undo one product at a time: the same database, the same
// products kept and named, the same counts, whatever changed since the run.

#include <QDir>

#include "controllers/ClassesConversaoController.h"
#include "controllers/ValoresCorrecao.h"
#include "journal/ConfiguracaoDiario.h"
#include "journal/Diario.h"
#include "journal/DiarioExecucao.h"
#include "journal/LinhasDiario.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "support/CliSupport.h"
#include "undo/Reversao.h"
#include "undo/ReversaoEmLote.h"

namespace {

using Access = TTestDatabase::Access;

// More products than three statements of products of their own values hold; every seventh
// complete already; one code with two PRODUTO rows, which a batch does not take, between
// them.
constexpr int kProdutos = 3 * TReversaoEmLote::Lugares + 7;

QString Codigo(int i)
{
    return QStringLiteral("AB%1").arg(i, 3, 10, QLatin1Char('0'));
}

// What the store's people did after the run, and what the undo must make of it.
struct TCasoLote {
    const char* Name;
    TSchemaShape Shape;
    std::vector<const char*> Prepare;  // on the fresh database, before the products
    std::vector<const char*> Edits;    // after the run
    bool SkipChanged;
    int Kept;  // products the undo finds changed
    int Produtos = kProdutos;
};

// A change only a byte-for-byte check sees, one that check notices but the undo's own rule
// lets through, and plain changes inside different batches.
const TCasoLote kCasos[] = {
    {"NothingChanged", WrittenSchema(), {}, {}, false, 0},
    {"ChangesInThreeBatchesRefuseTheUndo",
     WrittenSchema(),
     {},
     {"UPDATE PRODUTO SET CODTRIBUT00 = '070' WHERE CODPROD = 'AB010'",
      "UPDATE PRODUTODETALHE SET PIS_CST = '99' WHERE CODPROD = 'AB050'",
      "DELETE FROM PRODUTO WHERE CODPROD = 'AB099'"},
     false,
     3},
    {"ChangesInThreeBatchesSkipped",
     WrittenSchema(),
     {},
     {"UPDATE PRODUTO SET CODTRIBUT00 = '070' WHERE CODPROD = 'AB010'",
      "UPDATE PRODUTODETALHE SET PIS_CST = '99' WHERE CODPROD = 'AB050'",
      "DELETE FROM PRODUTODETALHE WHERE CODPROD = 'AB099'",
      "UPDATE PRODUTO SET ALIQISS = NULL WHERE CODPROD = 'AB001'"},
     true,
     4},
    {"DetailCodeInOtherLetterCase",
     SchemaShapes().back(),
     {},
     {"UPDATE PRODUTODETALHE SET CODPROD = 'ab020' WHERE CODPROD = 'AB020'"},
     true,
     1},
    {"TaxTextInOtherLetterCase",
     WrittenSchema(),
     {"ALTER TABLE PRODUTO DROP SUBSTRIB",
      "ALTER TABLE PRODUTO ADD SUBSTRIB CHAR(1) CHARACTER SET WIN1252 COLLATE WIN_PTBR"},
     {"UPDATE PRODUTO SET SUBSTRIB = 's' WHERE CODPROD = 'AB033'"},
     true,
     1},
    {"DetailCodeWithATrailingBlank",
     WrittenSchema(),
     {},
     {"UPDATE PRODUTODETALHE SET CODPROD = 'AB034 ' WHERE CODPROD = 'AB034'"},
     false,
     0},
    // A store's trigger left one product unlike the others of its batch; another of that
    // batch changed since.
    {"AfterValuesAStoresTriggerMade",
     WrittenSchema(),
     {"CREATE TRIGGER LUCRO_PROPRIO FOR PRODUTO BEFORE UPDATE AS BEGIN "
      "IF (NEW.CODPROD = 'AB080' AND NEW.CODTRIBUT00 = '060') THEN NEW.LUCROSUBSTRIB = 1; END"},
     {"UPDATE PRODUTO SET LUCROSUBSTRIB = 2 WHERE CODPROD = 'AB083'"},
     true,
     1},
    // More alike products than one loop takes, changes deep in them and at a loop's edge.
    {"ManyAlikeChangedDeep",
     WrittenSchema(),
     {},
     {"UPDATE PRODUTO SET CODTRIBUT00 = '070' WHERE CODPROD = 'AB1500'",
      "UPDATE PRODUTODETALHE SET PIS_CST = '99' WHERE CODPROD = 'AB2400'"},
     true,
     2,
     2600},
    {"ManyAlikeRefused",
     WrittenSchema(),
     {},
     {"UPDATE PRODUTO SET CODTRIBUT00 = '070' WHERE CODPROD = 'AB900'"},
     false,
     1,
     2600},
};

void PrintTo(const TCasoLote& c, std::ostream* os)
{
    *os << c.Name;
}

// What an undo did: its end, each product as it was told, and both tables after it.
struct TDesfecho {
    bool Concluida = false;
    QString Mensagem;
    TContagemExecucao Contagem;
    QStringList Produtos;
    QString Banco;
};

class TProdutosContados : public IProdutosRevertidos {
public:
    void ProdutoRevertido(const TProdutoCorrigido& Produto, const QStringList& Alteracoes) override
    {
        Vistos << Produto.CodProd + QLatin1Char(':') + Alteracoes.join(QLatin1Char(';'));
    }
    void Concluidos() override {}
    QStringList Vistos;
};

// The products, corrected with the journal on in Pasta; the run's number.
int64_t Corrige(TTestDatabase& t, const QString& pasta, TRecordingGauge& gauge, TRecordingLabel& label,
                int produtos = kProdutos)
{
    QStringList codigos, completos;
    for (int i = 1; i <= produtos; ++i) {
        codigos << Codigo(i);
        if (i % 7 == 0)
            completos << Codigo(i);
    }
    t.SeedProducts(codigos, completos);
    t.Exec("INSERT INTO PRODUTO (CODPROD, CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB) VALUES ('AB040', '040', 'S', 6.5)");
    // Products whose values before the run are not their batch's others'.
    t.Exec("UPDATE PRODUTO SET ALIQISS = 3 WHERE CODPROD IN ('AB005', 'AB070')");
    TOpcoesCorrecao opcoes;
    const std::unique_ptr<TDiarioExecucao> diario = LigaDiario(opcoes, {true, pasta});
    EXPECT_TRUE(TClassesConversaoController().FEfetuaConversao(TypicalList(), true, t.Db(), t.Db().DefaultTransaction(),
                                                               gauge, label, opcoes));
    return diario->Id();
}

class ReversaoEmLote : public Cli, public ::testing::WithParamInterface<TCasoLote> {
protected:
    // A database of the case's shape, corrected, edited as the case says, then undone.
    TDesfecho Desfaz(Access via, bool porProduto)
    {
        const TCasoLote& c = GetParam();
        TTestDatabase t(via, c.Shape);
        for (const char* sql : c.Prepare)
            t.Exec(QLatin1String(sql));
        const QString pasta = QDir(home.path()).filePath(porProduto ? "um-a-um" : "lotes");
        const int64_t id = Corrige(t, pasta, gauge, label, c.Produtos);
        for (const char* sql : c.Edits)
            t.Exec(QLatin1String(sql));

        TDiario diario(pasta);
        TProdutosContados contados;
        TOpcoesReversao opcoes;
        opcoes.IgnoraAlterados = c.SkipChanged;
        opcoes.PorProduto = porProduto;
        const TResultadoReversao r =
            TReversao(diario, ExecucaoReversivel(diario, id), t.Db(), opcoes, gauge, label, &contados).Executa();
        t.Db().Close();
        return {r.Concluida, r.Mensagem, r.Contagem, contados.Vistos, Database(t)};
    }

    void ExpectSame(Access via)
    {
        const TCasoLote& c = GetParam();
        const TDesfecho lotes = Desfaz(via, false);
        const TDesfecho umAUm = Desfaz(via, true);

        EXPECT_EQ(lotes.Concluida, c.SkipChanged || c.Kept == 0) << lotes.Mensagem;
        EXPECT_EQ(lotes.Contagem.Ignorados, c.Kept);
        EXPECT_EQ(lotes.Concluida, umAUm.Concluida);
        EXPECT_EQ(lotes.Mensagem, umAUm.Mensagem);
        EXPECT_EQ(lotes.Contagem.Detalhes, umAUm.Contagem.Detalhes);
        EXPECT_EQ(lotes.Contagem.Produtos, umAUm.Contagem.Produtos);
        EXPECT_EQ(lotes.Contagem.Ignorados, umAUm.Contagem.Ignorados);
        EXPECT_EQ(lotes.Produtos, umAUm.Produtos);
        EXPECT_EQ(lotes.Produtos.size(), c.Produtos - c.Produtos / 7);
        EXPECT_EQ(lotes.Banco, umAUm.Banco);
    }
};

TEST_P(ReversaoEmLote, EndsAsTheUndoOfOneProductAtATime)
{
    ExpectSame(Access::Embedded);
}

TEST_P(ReversaoEmLote, EndsAsTheUndoOfOneProductAtATimeThroughTheServer)
{
    NEEDS_LOCAL_SERVER(Access::Server);
    ExpectSame(Access::Server);
}

// The batch itself: it takes every product up to the one that changed, and none of that one.
class Lote : public Cli {};

TEST_F(Lote, ABatchTakesTheProductsBeforeAChangedOneAndNothingOfIt)
{
    TTestDatabase t(Access::Embedded, SchemaShapes().back());
    const QString pasta = QDir(home.path()).filePath("diario");
    const int64_t id = Corrige(t, pasta, gauge, label);
    // The undo meets the products from the last; the fourth has a detail code the
    // database's collation alone would take for its own.
    t.Exec("UPDATE PRODUTODETALHE SET CODPROD = 'ab100' WHERE CODPROD = 'AB100'");

    TDiario diario(pasta);
    TLeitorProdutos leitor = diario.LeitorProdutos(id, true);
    std::deque<TProdutoDiario> fila;
    for (TProdutoDiario lido; int(fila.size()) < TReversaoEmLote::Lugares && leitor.Proximo(lido);)
        fila.push_back(std::move(lido));
    ASSERT_EQ(fila[3].Produto.CodProd, "AB100");
    TConverteProdutoDetalhe detalhe(t.Db());
    TConverteProduto produto(t.Db());
    const TValoresCorrecao valores = ValoresCorrecao(diario.Parametros(id), false, detalhe, produto);
    TReversaoEmLote lote(t.Db(), valores);

    const std::vector<int64_t> versoes = lote.Reverte(fila, true);

    ASSERT_EQ(versoes.size(), 3u);
    for (const int64_t versao : versoes)
        EXPECT_GT(versao, 0);
    fila.erase(fila.begin(), fila.begin() + 4);
    EXPECT_EQ(lote.Reverte(fila, true).size(), std::size_t(TReversaoEmLote::Lugares - 4));
    t.Db().DefaultTransaction().Commit();
    EXPECT_EQ(t.Scalar("SELECT LIST(CODPROD) FROM PRODUTODETALHE WHERE UPPER(CODPROD) BETWEEN 'AB100' AND 'AB103'"),
              "ab100");
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM PRODUTO WHERE CODTRIBUT00 = '060'"),
              QString::number(kProdutos - kProdutos / 7 + 1 - (TReversaoEmLote::Lugares - 1)));
}

INSTANTIATE_TEST_SUITE_P(Casos, ReversaoEmLote, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCasoLote>& info) { return info.param.Name; });

}  // namespace
