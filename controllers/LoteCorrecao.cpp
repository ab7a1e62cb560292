/*
 * Gathers products that share the same values and writes them with one EXECUTE BLOCK. Adiciona
 * packs each product's codes into FLista and calls Envia when the next product has other values or
 * no longer fits. Envia builds the block through Comando, binds the list and the shared values,
 * and empties the batch. The last batch leaves only when the caller calls Envia itself.
 */
#include "controllers/LoteCorrecao.h"

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/Errors.h"

namespace {

// Room the list of codes may take in one block parameter, in characters of the
// connection's character set (a UTF8 character may take four bytes).
int CapacidadeLista(TCharset cs)
{
    // At four bytes a character, 7500 UTF8 characters take 30000 bytes, the same room as 30000
    // characters of one byte.
    return cs == TCharset::Utf8 ? 7500 : 30000;
}

int Caracteres(const QString& s)
{
    // A surrogate pair counts as one, because the block measures and cuts the list in characters,
    // not in UTF-16 units.
    int n = 0;
    for (int i = 0; i < s.size(); ++i)
        if (!(s.at(i).isLowSurrogate() && i > 0 && s.at(i - 1).isHighSurrogate()))
            ++n;
    return n;
}

// Each code goes into the list as its length in four digits followed by the code itself.
void AcrescentaEntrada(QString& lista, const QString& codigo)
{
    const int n = Caracteres(codigo);
    // 255 is the declared size of DCODPROD and PCODPROD in the block.
    if (n > 255)
        throw EDatabaseError(QStringLiteral("O código de produto \"%1...\" é longo demais.").arg(codigo.left(20)));
    // A code of 7 characters gives "0007" and an empty one "0000"; the first digit is always 0
    // because of the limit above.
    const char digitos[] = {'0', char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10)};
    lista.append(QLatin1String(digitos, 4));
    lista.append(codigo);
}

// Text parameters are declared wide enough for the run's values, in steps, so one run
// keeps one block text and the block is compiled once.
int Largura(const QString& v)
{
    // Rounds up to a multiple of 32: 1 to 32 characters give 32, and 33 give 64. An empty text is
    // measured as 1, so the width is never zero.
    return ((std::max(Caracteres(v), 1) + 31) / 32) * 32;
}

QString Declaracao(const TValorColuna& v, const QString& cs)
{
    switch (v.Tipo) {
    case TValorColuna::TTipo::Texto:
        return QStringLiteral("VARCHAR(%1) CHARACTER SET %2").arg(Largura(v.Texto)).arg(cs);
    case TValorColuna::TTipo::Inteiro:
        return QStringLiteral("INTEGER");
    case TValorColuna::TTipo::Numero:
        return QStringLiteral("DOUBLE PRECISION");
    }
    return QString();
}

} // namespace

struct TLoteCorrecao::TValores {
    std::vector<TValorColuna> Detalhe;   // the insert's columns after CODPROD
    std::vector<TValorColuna> Produto;   // the update's parameters, PCODPROD excepted

    // Decides whether a product may join the batch, since the block takes these values once for
    // all its products.
    bool operator==(const TValores& o) const { return Detalhe == o.Detalhe && Produto == o.Produto; }
};

TLoteCorrecao::TLoteCorrecao(TIBDatabase& db, bool atualizaProdutos, QString queryAtualizaProdutos)
    : FDb(db), FAtualizaProdutos(atualizaProdutos), FQueryAtualizaProdutos(std::move(queryAtualizaProdutos)),
      FQuery(std::make_unique<TIBQuery>(&db))
{
    // The block's text has its own variables written with a colon, which must not be taken for
    // query parameters; its inputs are the question marks, bound by position in Envia.
    FQuery->SetParamCheck(false);
}

// Sends nothing: products still pending are dropped with the object.
TLoteCorrecao::~TLoteCorrecao() = default;

bool TLoteCorrecao::CabeNoLote(const QString& entrada) const
{
    // The size is in UTF-16 units, never fewer than the characters, so the list cannot outgrow its
    // parameter. An entry with two codes at the limit still fits an empty list.
    return FPendentes < MaximoPorLote && FLista.size() + entrada.size() <= CapacidadeLista(FDb.Charset());
}

void TLoteCorrecao::Adiciona(TConverteProdutoDetalhe& detalhe, const TConverteProduto& produto)
{
    std::vector<TValorColuna> colunas = detalhe.Colunas();
    // The code must be the first column: it travels in the list, while the remaining columns
    // become the batch's shared values.
    const QString codigo = colunas.front().Texto;
    TValores valores;
    valores.Detalhe.assign(colunas.begin() + 1, colunas.end());
    QString codigoProduto;
    if (FAtualizaProdutos) {
        codigoProduto = produto.CodProd();
        valores.Produto = {
            TValorColuna::DeTexto("PCODTRIBUT00", produto.CodTribut00()),
            TValorColuna::DeTexto("PSUBSTRIB", produto.SubsTrib()),
            TValorColuna::DeNumero("PLUCROSUBSTRIB", produto.LucroSubStrib()),
            TValorColuna::DeNumero("PALIQICMS", produto.AliqIcmsReg00()),
            TValorColuna::DeNumero("PBASEICMS", produto.BaseIcmsReg00()),
            TValorColuna::DeNumero("PALIQPDV", produto.AliqIcmsPdv()),
            TValorColuna::DeNumero("PALIQISS", produto.AliqIss()),
        };
    }
    QString entrada;
    AcrescentaEntrada(entrada, codigo);
    // Written even when products are not updated, then as "0000", because the block always reads
    // two codes per product.
    AcrescentaEntrada(entrada, codigoProduto);

    // Sent before the new product is added, so the old batch goes with its own values. FValores is
    // read only when something is pending, which means it has been set.
    if (FPendentes > 0 && (!(valores == *FValores) || !CabeNoLote(entrada)))
        Envia();
    // Only a new batch keeps the values; for the others they are the batch's already.
    if (FPendentes == 0)
        FValores = std::make_unique<TValores>(std::move(valores));
    ++FPendentes;
    FLista += entrada;
    detalhe.LimpaVariavel();
}

QString TLoteCorrecao::Comando() const
{
    const QString cs = CharsetName(FDb.Charset());
    QStringList entradas;
    entradas << QStringLiteral("LISTA VARCHAR(%1) CHARACTER SET %2 = ?").arg(CapacidadeLista(FDb.Charset())).arg(cs);
    QStringList colunas{QStringLiteral("CODPROD")};
    QStringList valores{QStringLiteral(":DCODPROD")};
    for (const TValorColuna& v : FValores->Detalhe) {
        // The prefix tells the block's input from the table column of the same name.
        const QString nome = QStringLiteral("V_") + QLatin1String(v.Coluna);
        entradas << nome + QLatin1Char(' ') + Declaracao(v, cs) + QStringLiteral(" = ?");
        colunas << QLatin1String(v.Coluna);
        valores << QLatin1Char(':') + nome;
    }
    for (const TValorColuna& v : FValores->Produto)
        entradas << QLatin1String(v.Coluna) + QLatin1Char(' ') + Declaracao(v, cs) + QStringLiteral(" = ?");

    // For the list "0003ABC0003ABC", POS goes from 1 to 8 after the first code and to 15 after the
    // second, past FIM at 14, and the loop ends.
    QString sql = QStringLiteral("EXECUTE BLOCK (") + entradas.join(QStringLiteral(", ")) +
                  QStringLiteral(
                      ") AS\n"
                      "  DECLARE POS INTEGER = 1;\n"
                      "  DECLARE FIM INTEGER;\n"
                      "  DECLARE TAM INTEGER;\n"
                      "  DECLARE DCODPROD VARCHAR(255) CHARACTER SET %1;\n"
                      "  DECLARE PCODPROD VARCHAR(255) CHARACTER SET %1;\n"
                      "BEGIN\n"
                      "  FIM = CHAR_LENGTH(LISTA);\n"
                      "  WHILE (POS <= FIM) DO\n"
                      "  BEGIN\n"
                      "    TAM = CAST(SUBSTRING(LISTA FROM POS FOR 4) AS INTEGER);\n"
                      "    DCODPROD = SUBSTRING(LISTA FROM POS + 4 FOR TAM);\n"
                      "    POS = POS + 4 + TAM;\n"
                      "    TAM = CAST(SUBSTRING(LISTA FROM POS FOR 4) AS INTEGER);\n"
                      "    PCODPROD = SUBSTRING(LISTA FROM POS + 4 FOR TAM);\n"
                      "    POS = POS + 4 + TAM;\n")
                      .arg(cs);
    // The update's text is placed in the loop as it is, so its parameter names must be those of
    // the block's inputs and PCODPROD.
    if (FAtualizaProdutos)
        sql += QStringLiteral("    ") + FQueryAtualizaProdutos + QStringLiteral(";\n");
    sql += QStringLiteral("    Insert Into ProdutoDetalhe ( ") + colunas.join(QStringLiteral(" , ")) +
           QStringLiteral(" ) Values ( ") + valores.join(QStringLiteral(", ")) + QStringLiteral(" );\n  END\nEND");
    return sql;
}

void TLoteCorrecao::Envia()
{
    if (FPendentes == 0)
        return;
    const QString sql = Comando();
    // The text is set only when it differs, so batches with the same declarations reuse the
    // compiled block.
    if (FQuery->SQL().Text() != sql)
        FQuery->SQL().SetText(sql);
    // Parameters are named by position from 1, in the order Comando declares them: the list, the
    // detail values, then the product values. Changing one order requires changing the other.
    int posicao = 1;
    FQuery->ParamByName(QString::number(posicao++)).SetAsString(FLista);
    auto liga = [&](const TValorColuna& v, bool comoLiteral) {
        TParam& p = FQuery->ParamByName(QString::number(posicao++));
        switch (v.Tipo) {
        case TValorColuna::TTipo::Texto:
            p.SetAsString(v.Texto);
            break;
        case TValorColuna::TTipo::Inteiro:
            p.SetAsInteger(v.Inteiro);
            break;
        case TValorColuna::TTipo::Numero:
            p.SetAsFloat(comoLiteral ? v.NumeroDoLiteral() : v.Numero);
            break;
        }
    };
    // The detail insert wrote literals, the product update binds its values as they are.
    for (const TValorColuna& v : FValores->Detalhe)
        liga(v, true);
    for (const TValorColuna& v : FValores->Produto)
        liga(v, false);
    FQuery->ExecSQL();
    // Reached only when the block ran; after an exception the batch is still pending, and another
    // Envia would send it again.
    FPendentes = 0;
    FLista.clear();
}
