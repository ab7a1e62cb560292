#include "journal/ReversaoEmLote.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "controllers/ColunasImposto.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBDatabase.h"
#include "journal/ReversaoPorProduto.h"

namespace {

// The byte length of each text column of a table, by name.
using TLarguras = std::map<QString, int>;

TLarguras ColunasDeTexto(TIBDatabase& db, const QString& tabela)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = :TABELA AND F.RDB$FIELD_TYPE IN (14, 37)"));
    q.ParamByName(QStringLiteral("TABELA")).SetAsString(tabela);
    TLarguras larguras;
    for (q.Open(); !q.Eof(); q.Next())
        larguras[q.Fields(0).AsString()] = int(q.Fields(1).AsInteger());
    return larguras;
}

// Equal for the database and, for a text, byte for byte too: a case-insensitive collation
// or trailing blanks cannot make two different texts pass as the same. The bytes are
// compared at the column's own length, which a copy of any of its values fits.
QString Igual(const TLarguras& larguras, const char* coluna, const QString& a, const QString& b)
{
    const auto texto = larguras.find(QLatin1String(coluna));
    if (texto == larguras.end())
        return QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(a, b);
    return QStringLiteral("(%1 IS NOT DISTINCT FROM %2 AND CAST(%1 AS VARCHAR(%3) CHARACTER SET OCTETS) "
                          "IS NOT DISTINCT FROM CAST(%2 AS VARCHAR(%3) CHARACTER SET OCTETS))")
        .arg(a, b)
        .arg(texto->second);
}

QString TipoDe(const QString& tabela, const char* coluna)
{
    return QStringLiteral("TYPE OF COLUMN ") + tabela + QLatin1Char('.') + QLatin1String(coluna);
}

const QString kChave = QStringLiteral("CHAR(8) CHARACTER SET OCTETS");

// The same seven values to the bit, so that binding either gives the database the same.
bool MesmosValores(const std::array<TFieldValue, 7>& a, const std::array<TFieldValue, 7>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), [](const TFieldValue& x, const TFieldValue& y) {
        return x.Identical(y);
    });
}

// The block: the run's detail values and whether to write, then per product its detail
// row's key and code, its changed PRODUTO row's key and code, and that row's seven values
// as the run left them and as they were before. Each product's steps are written out in
// full, on its own parameters: passing them to a sub-procedure cost more than the steps.
// Comuns: the seven values after and before are the batch's, once, for every product
// (most runs find and leave every product alike, and the statement is then a fraction of
// the size to send and read). It answers how many products it took and their detail rows'
// record versions.
QString TextoDoLote(TIBDatabase& db, const TValoresCorrecao& valores, int lugares, bool comuns)
{
    const TLarguras detalhe = ColunasDeTexto(db, QStringLiteral("PRODUTODETALHE"));
    const TLarguras produto = ColunasDeTexto(db, QStringLiteral("PRODUTO"));
    QStringList entradas{QStringLiteral("ESCREVE SMALLINT = ?")};
    QStringList confereDetalhe{QStringLiteral("D.RDB$DB_KEY = :DK{N}"),
                               Igual(detalhe, "CODPROD", QStringLiteral("D.CODPROD"), QStringLiteral(":CD{N}"))};
    for (const TValorColuna& v : valores.Detalhe) {
        const QString nome = QStringLiteral("V_") + QLatin1String(v.Coluna);
        entradas << nome + QLatin1Char(' ') + TipoDe(QStringLiteral("PRODUTODETALHE"), v.Coluna) + QStringLiteral(" = ?");
        // As the one-product undo compares them: by the database.
        confereDetalhe << QStringLiteral("D.%1 IS NOT DISTINCT FROM :%2").arg(QLatin1String(v.Coluna), nome);
    }
    QStringList lugar{QStringLiteral("DK{N} ") + kChave + QStringLiteral(" = ?"),
                      QStringLiteral("CD{N} ") + TipoDe(QStringLiteral("PRODUTODETALHE"), "CODPROD") + QStringLiteral(" = ?"),
                      QStringLiteral("PK{N} ") + kChave + QStringLiteral(" = ?"),
                      QStringLiteral("CP{N} ") + TipoDe(QStringLiteral("PRODUTO"), "CODPROD") + QStringLiteral(" = ?")};
    QStringList confereLinha{QStringLiteral("P.RDB$DB_KEY = :PK{N}"),
                             Igual(produto, "CODPROD", QStringLiteral("P.CODPROD"), QStringLiteral(":CP{N}"))};
    QStringList restaura;
    const QString deQuem = comuns ? QString() : QStringLiteral("{N}");
    for (const char* prefixo : {"A", "R"})
        for (const TColunaImposto& c : ColunasImposto())
            (comuns ? entradas : lugar)
                << QStringLiteral("%1%2_%3 %4 = ?")
                       .arg(QLatin1String(prefixo), deQuem, QLatin1String(c.Coluna),
                            TipoDe(QStringLiteral("PRODUTO"), c.Coluna));
    for (const TColunaImposto& c : ColunasImposto()) {
        const QString coluna = QLatin1String(c.Coluna);
        confereLinha << Igual(produto, c.Coluna, QStringLiteral("P.") + coluna,
                              QStringLiteral(":A%1_%2").arg(deQuem, coluna));
        restaura << QStringLiteral("PRODUTO.%1 = :R%2_%1").arg(coluna, deQuem);
    }
    const QString passos = QStringLiteral(
                               "  IF (DK{N} IS NULL) THEN BEGIN SUSPEND; EXIT; END\n"
                               "  SELECT CAST(D.RDB$RECORD_VERSION AS VARCHAR(20)) FROM PRODUTODETALHE D\n"
                               "    WHERE {CONFERE_DETALHE} INTO :VERSAO{N};\n"
                               "  IF (VERSAO{N} IS NULL) THEN BEGIN SUSPEND; EXIT; END\n"
                               "  IF (PK{N} IS NOT NULL) THEN\n"
                               "    IF (NOT EXISTS (SELECT 1 FROM PRODUTO P WHERE {CONFERE_LINHA})) THEN\n"
                               "    BEGIN\n"
                               "      VERSAO{N} = NULL;\n"
                               "      SUSPEND;\n"
                               "      EXIT;\n"
                               "    END\n"
                               "  IF (ESCREVE = 1) THEN\n"
                               "  BEGIN\n"
                               "    DELETE FROM PRODUTODETALHE WHERE RDB$DB_KEY = :DK{N};\n"
                               "    IF (PK{N} IS NOT NULL) THEN UPDATE PRODUTO SET {RESTAURA} WHERE RDB$DB_KEY = :PK{N};\n"
                               "  END\n"
                               "  FEITOS = {N};\n")
                               .replace(QStringLiteral("{CONFERE_DETALHE}"), confereDetalhe.join(QStringLiteral(" AND ")))
                               .replace(QStringLiteral("{CONFERE_LINHA}"), confereLinha.join(QStringLiteral(" AND ")))
                               .replace(QStringLiteral("{RESTAURA}"), restaura.join(QStringLiteral(", ")));
    const QString declaracoes = lugar.join(QStringLiteral(", "));

    QStringList saidas{QStringLiteral("FEITOS INTEGER")};
    QString corpo;
    for (int k = 1; k <= lugares; ++k) {
        const QString n = QString::number(k);
        entradas << QString(declaracoes).replace(QStringLiteral("{N}"), n);
        saidas << QStringLiteral("VERSAO") + n + QStringLiteral(" VARCHAR(20)");
        corpo += QString(passos).replace(QStringLiteral("{N}"), n);
    }
    return QStringLiteral("EXECUTE BLOCK (") + entradas.join(QStringLiteral(", ")) + QStringLiteral(")\nRETURNS (")
           + saidas.join(QStringLiteral(", ")) + QStringLiteral(")\nAS\nBEGIN\n  FEITOS = 0;\n") + corpo
           + QStringLiteral("  SUSPEND;\nEND");
}

} // namespace

bool TReversaoEmLote::Suportado(const TIBDatabase& Db)
{
    return Db.ServerVersion().AtLeast(3, 0);
}

bool TReversaoEmLote::Cabe(const TProdutoCorrigido& Produto)
{
    return FLinhasAlteradas(Produto).size() <= 1;
}

TReversaoEmLote::TReversaoEmLote(TIBDatabase& Db, const TValoresCorrecao& Valores) : FDb(Db), FValores(Valores) {}

TReversaoEmLote::~TReversaoEmLote() = default;

TReversaoEmLote::TComandoLote& TReversaoEmLote::Comando(bool Comuns)
{
    std::unique_ptr<TComandoLote>& comando = Comuns ? FComuns : FProprios;
    if (comando)
        return *comando;
    comando = std::make_unique<TComandoLote>(&FDb);
    TIBQuery& bloco = comando->Bloco;
    bloco.SetParamCheck(false);
    bloco.SetUnidirectional(true);
    bloco.SQL().SetText(TextoDoLote(FDb, FValores, Tamanho, Comuns));
    int posicao = 1;
    const auto proximo = [&]() { return &bloco.ParamByName(QString::number(posicao++)); };
    comando->Escreve = proximo();
    // The run's detail values are the same for every product: bound once, as the
    // one-product undo binds them.
    for (const TValorColuna& v : FValores.Detalhe)
        LigaValor(*proximo(), v, true);
    const std::size_t colunas = ColunasImposto().size();
    const auto seteColunas = [&](TLugar& lugar) {
        for (std::size_t i = 0; i < colunas; ++i)
            lugar.Depois.push_back(proximo());
        for (std::size_t i = 0; i < colunas; ++i)
            lugar.Antes.push_back(proximo());
    };
    if (Comuns)
        seteColunas(comando->Comuns);
    for (int k = 0; k < Tamanho; ++k) {
        TLugar lugar{proximo(), proximo(), proximo(), proximo(), {}, {}};
        if (!Comuns)
            seteColunas(lugar);
        comando->Lugares.push_back(std::move(lugar));
    }
    return *comando;
}

std::vector<int64_t> TReversaoEmLote::Reverte(const std::deque<TProdutoDiario>& Produtos, bool Escreve)
{
    const std::size_t quantos = std::min<std::size_t>(Produtos.size(), Tamanho);
    // The one changed PRODUTO row of each product, if any.
    std::vector<const TLinhaCorrigida*> linhas(quantos, nullptr);
    const TLinhaCorrigida* primeira = nullptr;
    bool comuns = true;
    for (std::size_t k = 0; k < quantos; ++k) {
        const std::vector<const TLinhaCorrigida*> alteradas = FLinhasAlteradas(Produtos[k].Produto);
        if (alteradas.empty())
            continue;
        linhas[k] = alteradas.front();
        if (!primeira)
            primeira = linhas[k];
        else
            comuns = comuns && MesmosValores(linhas[k]->Depois, primeira->Depois)
                     && MesmosValores(linhas[k]->Antes, primeira->Antes);
    }
    TComandoLote& comando = Comando(comuns);
    const auto liga = [](TLugar& lugar, const TLinhaCorrigida* linha) {
        for (std::size_t i = 0; i < lugar.Depois.size(); ++i) {
            if (linha) {
                lugar.Depois[i]->SetAsValue(linha->Depois[i]);
                lugar.Antes[i]->SetAsValue(linha->Antes[i]);
            } else {
                lugar.Depois[i]->Clear();
                lugar.Antes[i]->Clear();
            }
        }
    };
    comando.Escreve->SetAsInteger(Escreve ? 1 : 0);
    if (comuns)
        liga(comando.Comuns, primeira);
    for (std::size_t k = 0; k < quantos; ++k) {
        const TProdutoCorrigido& produto = Produtos[k].Produto;
        TLugar& lugar = comando.Lugares[k];
        lugar.ChaveDetalhe->SetAsBytes(produto.ChaveDetalhe);
        lugar.CodigoDetalhe->SetAsString(produto.CodProd);
        lugar.CodigoLinha->SetAsString(produto.CodProd);
        if (linhas[k])
            lugar.ChaveLinha->SetAsBytes(linhas[k]->Chave);
        else
            lugar.ChaveLinha->Clear();
        if (!comuns)
            liga(lugar, linhas[k]);
    }
    if (quantos < comando.Lugares.size())
        comando.Lugares[quantos].ChaveDetalhe->Clear();

    std::vector<int64_t> versoes;
    TIBQuery& bloco = comando.Bloco;
    bloco.Open();
    const int feitos = int(bloco.Fields(0).AsInteger());
    for (int k = 0; k < feitos; ++k)
        versoes.push_back(bloco.Fields(1 + k).AsString().toLongLong());
    bloco.Close();
    return versoes;
}
