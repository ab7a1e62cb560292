#include "undo/ReversaoEmLote.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "controllers/ColunasImposto.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBDatabase.h"
#include "undo/ReversaoPorProduto.h"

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

// What each product's steps check and write, on the names of its parameters or variables
// ({N} its number, or nothing in the loop): its detail row's key DK and code CD, its changed
// PRODUTO row's key PK and code CP, that row's seven values as the run left them (A) and as
// they were before (R).
struct TPassos {
    QStringList Entradas;   // the run's detail values, and the seven after and before when shared
    QStringList Lugar;      // one product's own parameters
    QString ConfereDetalhe;
    QString ConfereLinha;
    QString Restaura;
};

TPassos PassosDoLote(TIBDatabase& db, const TValoresCorrecao& valores, bool comuns)
{
    const TLarguras detalhe = ColunasDeTexto(db, QStringLiteral("PRODUTODETALHE"));
    const TLarguras produto = ColunasDeTexto(db, QStringLiteral("PRODUTO"));
    TPassos p;
    p.Entradas << QStringLiteral("ESCREVE SMALLINT = ?");
    QStringList confereDetalhe{QStringLiteral("D.RDB$DB_KEY = :DK{N}"),
                               Igual(detalhe, "CODPROD", QStringLiteral("D.CODPROD"), QStringLiteral(":CD{N}"))};
    for (const TValorColuna& v : valores.Detalhe) {
        const QString nome = QStringLiteral("V_") + QLatin1String(v.Coluna);
        p.Entradas << nome + QLatin1Char(' ') + TipoDe(QStringLiteral("PRODUTODETALHE"), v.Coluna)
                          + QStringLiteral(" = ?");
        // As the one-product undo compares them: by the database.
        confereDetalhe << QStringLiteral("D.%1 IS NOT DISTINCT FROM :%2").arg(QLatin1String(v.Coluna), nome);
    }
    p.Lugar = QStringList{QStringLiteral("DK{N} ") + kChave + QStringLiteral(" = ?"),
                          QStringLiteral("CD{N} ") + TipoDe(QStringLiteral("PRODUTODETALHE"), "CODPROD")
                              + QStringLiteral(" = ?"),
                          QStringLiteral("PK{N} ") + kChave + QStringLiteral(" = ?"),
                          QStringLiteral("CP{N} ") + TipoDe(QStringLiteral("PRODUTO"), "CODPROD") + QStringLiteral(" = ?")};
    QStringList confereLinha{QStringLiteral("P.RDB$DB_KEY = :PK{N}"),
                             Igual(produto, "CODPROD", QStringLiteral("P.CODPROD"), QStringLiteral(":CP{N}"))};
    QStringList restaura;
    const QString deQuem = comuns ? QString() : QStringLiteral("{N}");
    for (const char* prefixo : {"A", "R"})
        for (const TColunaImposto& c : ColunasImposto())
            (comuns ? p.Entradas : p.Lugar)
                << QStringLiteral("%1%2_%3 %4 = ?")
                       .arg(QLatin1String(prefixo), deQuem, QLatin1String(c.Coluna),
                            TipoDe(QStringLiteral("PRODUTO"), c.Coluna));
    for (const TColunaImposto& c : ColunasImposto()) {
        const QString coluna = QLatin1String(c.Coluna);
        confereLinha << Igual(produto, c.Coluna, QStringLiteral("P.") + coluna,
                              QStringLiteral(":A%1_%2").arg(deQuem, coluna));
        restaura << QStringLiteral("PRODUTO.%1 = :R%2_%1").arg(coluna, deQuem);
    }
    p.ConfereDetalhe = confereDetalhe.join(QStringLiteral(" AND "));
    p.ConfereLinha = confereLinha.join(QStringLiteral(" AND "));
    p.Restaura = restaura.join(QStringLiteral(", "));
    return p;
}

// One product's check and write-back; {PARA} what ends the statement at a product that may
// have changed, {FEITO} what counts one done.
QString Passos(const TPassos& p)
{
    return QStringLiteral("  SELECT CAST(D.RDB$RECORD_VERSION AS VARCHAR(20)) FROM PRODUTODETALHE D\n"
                          "    WHERE {CONFERE_DETALHE} INTO :VERSAO{N};\n"
                          "  IF (VERSAO{N} IS NULL) THEN {PARA}\n"
                          "  IF (PK{N} IS NOT NULL) THEN\n"
                          "    IF (NOT EXISTS (SELECT 1 FROM PRODUTO P WHERE {CONFERE_LINHA})) THEN\n"
                          "    BEGIN\n"
                          "      VERSAO{N} = NULL;\n"
                          "      {PARA}\n"
                          "    END\n"
                          "  IF (ESCREVE = 1) THEN\n"
                          "  BEGIN\n"
                          "    DELETE FROM PRODUTODETALHE WHERE RDB$DB_KEY = :DK{N};\n"
                          "    IF (PK{N} IS NOT NULL) THEN UPDATE PRODUTO SET {RESTAURA} WHERE RDB$DB_KEY = :PK{N};\n"
                          "  END\n"
                          "  {FEITO}\n")
        .replace(QStringLiteral("{CONFERE_DETALHE}"), p.ConfereDetalhe)
        .replace(QStringLiteral("{CONFERE_LINHA}"), p.ConfereLinha)
        .replace(QStringLiteral("{RESTAURA}"), p.Restaura);
}

// The block of steps written out per product, on its own parameters: passing them to a
// sub-procedure cost more than the steps. It answers how many products it took and their
// detail rows' record versions.
QString TextoPorLugar(const TPassos& p, int lugares)
{
    const QString passos = QStringLiteral("  IF (DK{N} IS NULL) THEN BEGIN SUSPEND; EXIT; END\n")
                           + QString(Passos(p))
                                 .replace(QStringLiteral("{PARA}"), QStringLiteral("BEGIN SUSPEND; EXIT; END"))
                                 .replace(QStringLiteral("{FEITO}"), QStringLiteral("FEITOS = {N};"));
    const QString declaracoes = p.Lugar.join(QStringLiteral(", "));
    QStringList entradas = p.Entradas;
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

// The loop over products that share their seven values: how many, their keys (16 bytes
// each: the detail row's, then the PRODUTO row's or zeros) and their codes (each after its
// length in three digits, in the connection's character set). It answers how many it took
// and their detail rows' record versions, each followed by a comma.
QString TextoEmLaco(const TPassos& p, int bytesDasChaves, int caracteresDosCodigos, int bytesDasVersoes)
{
    QStringList entradas = p.Entradas;
    entradas << QStringLiteral("QUANTOS INTEGER = ?")
             << QStringLiteral("CHAVES VARCHAR(%1) CHARACTER SET OCTETS = ?").arg(bytesDasChaves)
             << QStringLiteral("CODIGOS VARCHAR(%1) = ?").arg(caracteresDosCodigos);
    QStringList variaveis;
    for (QString lugar : p.Lugar)
        variaveis << QStringLiteral("  DECLARE ") + lugar.replace(QStringLiteral("{N}"), QString()).chopped(4)
                         + QStringLiteral(";\n");
    const QString passos = QString(Passos(p))
                               .replace(QStringLiteral("{PARA}"), QStringLiteral("LEAVE;"))
                               .replace(QStringLiteral("{FEITO}"),
                                        QStringLiteral("VERSOES = VERSOES || VERSAO || ','; FEITOS = FEITOS + 1;"))
                               .replace(QStringLiteral("{N}"), QString());
    return QStringLiteral("EXECUTE BLOCK (") + entradas.join(QStringLiteral(", "))
           + QStringLiteral(")\nRETURNS (FEITOS INTEGER, VERSOES VARCHAR(%1) CHARACTER SET OCTETS)\nAS\n")
                 .arg(bytesDasVersoes)
           + variaveis.join(QString())
           + QStringLiteral("  DECLARE VERSAO VARCHAR(20);\n"
                            "  DECLARE POSICAO INTEGER = 1;\n"
                            "  DECLARE COMPRIMENTO INTEGER;\n"
                            "BEGIN\n"
                            "  FEITOS = 0;\n"
                            "  VERSOES = '';\n"
                            "  WHILE (FEITOS < QUANTOS) DO\n"
                            "  BEGIN\n"
                            "  DK = SUBSTRING(CHAVES FROM FEITOS * 16 + 1 FOR 8);\n"
                            "  PK = SUBSTRING(CHAVES FROM FEITOS * 16 + 9 FOR 8);\n"
                            "  IF (PK = x'0000000000000000') THEN PK = NULL;\n"
                            "  COMPRIMENTO = CAST(SUBSTRING(CODIGOS FROM POSICAO FOR 3) AS INTEGER);\n"
                            "  CD = SUBSTRING(CODIGOS FROM POSICAO + 3 FOR COMPRIMENTO);\n"
                            "  CP = SUBSTRING(CODIGOS FROM POSICAO + 3 FOR COMPRIMENTO);\n"
                            "  POSICAO = POSICAO + 3 + COMPRIMENTO;\n"
                            "  VERSAO = NULL;\n")
           + passos + QStringLiteral("  END\n  SUSPEND;\nEND");
}

// The characters a code of the detail table may have.
int LarguraDoCodigo(TIBDatabase& db)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral(
        "SELECT COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME IN ('PRODUTODETALHE', 'PRODUTO') AND RF.RDB$FIELD_NAME = 'CODPROD' "
        "ORDER BY 1 DESC"));
    q.Open();
    return q.Eof() ? 255 : int(q.Fields(0).AsInteger());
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

TReversaoEmLote::TComandoLote& TReversaoEmLote::Comando()
{
    if (FPorLugar)
        return *FPorLugar;
    FPorLugar = std::make_unique<TComandoLote>(&FDb);
    TComandoLote& comando = *FPorLugar;
    TIBQuery& bloco = comando.Bloco;
    bloco.SetParamCheck(false);
    bloco.SetUnidirectional(true);
    bloco.SQL().SetText(TextoPorLugar(PassosDoLote(FDb, FValores, false), Lugares));
    int posicao = 1;
    const auto proximo = [&]() { return &bloco.ParamByName(QString::number(posicao++)); };
    comando.Escreve = proximo();
    // The run's detail values are the same for every product: bound once, as the
    // one-product undo binds them.
    for (const TValorColuna& v : FValores.Detalhe)
        LigaValor(*proximo(), v, true);
    const std::size_t colunas = ColunasImposto().size();
    for (int k = 0; k < Lugares; ++k) {
        TLugar lugar{proximo(), proximo(), proximo(), proximo(), {}, {}};
        for (std::size_t i = 0; i < colunas; ++i)
            lugar.Depois.push_back(proximo());
        for (std::size_t i = 0; i < colunas; ++i)
            lugar.Antes.push_back(proximo());
        comando.Lugares.push_back(std::move(lugar));
    }
    return comando;
}

TReversaoEmLote::TComandoLaco& TReversaoEmLote::Laco()
{
    if (FLaco)
        return *FLaco;
    FLaco = std::make_unique<TComandoLaco>(&FDb);
    TComandoLaco& laco = *FLaco;
    // Each packed parameter within the 32 765 bytes of a VARCHAR, both well within the
    // 64 KB of a message.
    const int largura = LarguraDoCodigo(FDb);
    const int bytesPorCaractere = FDb.Charset() == TCharset::Utf8 ? 4 : 1;
    laco.Capacidade = std::max(1, std::min({Tamanho, 30000 / 16, 30000 / ((3 + largura) * bytesPorCaractere), 30000 / 21}));
    TIBQuery& bloco = laco.Bloco;
    bloco.SetParamCheck(false);
    bloco.SetUnidirectional(true);
    bloco.SQL().SetText(TextoEmLaco(PassosDoLote(FDb, FValores, true), 16 * laco.Capacidade,
                                    (3 + largura) * laco.Capacidade, 21 * laco.Capacidade));
    int posicao = 1;
    const auto proximo = [&]() { return &bloco.ParamByName(QString::number(posicao++)); };
    laco.Escreve = proximo();
    for (const TValorColuna& v : FValores.Detalhe)
        LigaValor(*proximo(), v, true);
    const std::size_t colunas = ColunasImposto().size();
    for (std::size_t i = 0; i < colunas; ++i)
        laco.Valores.Depois.push_back(proximo());
    for (std::size_t i = 0; i < colunas; ++i)
        laco.Valores.Antes.push_back(proximo());
    laco.Quantos = proximo();
    laco.Chaves = proximo();
    laco.Codigos = proximo();
    return laco;
}

namespace {

void LigaSete(std::vector<TParam*>& depois, std::vector<TParam*>& antes, const TLinhaCorrigida* linha)
{
    for (std::size_t i = 0; i < depois.size(); ++i) {
        if (linha) {
            depois[i]->SetAsValue(linha->Depois[i]);
            antes[i]->SetAsValue(linha->Antes[i]);
        } else {
            depois[i]->Clear();
            antes[i]->Clear();
        }
    }
}

} // namespace

std::vector<int64_t> TReversaoEmLote::PorLugar(const std::deque<TProdutoDiario>& Produtos, std::size_t Inicio,
                                               std::size_t Quantos, const std::vector<const TLinhaCorrigida*>& Linhas,
                                               bool Escreve)
{
    TComandoLote& comando = Comando();
    comando.Escreve->SetAsInteger(Escreve ? 1 : 0);
    for (std::size_t k = 0; k < Quantos; ++k) {
        const TProdutoCorrigido& produto = Produtos[Inicio + k].Produto;
        const TLinhaCorrigida* linha = Linhas[Inicio + k];
        TLugar& lugar = comando.Lugares[k];
        lugar.ChaveDetalhe->SetAsBytes(produto.ChaveDetalhe);
        lugar.CodigoDetalhe->SetAsString(produto.CodProd);
        lugar.CodigoLinha->SetAsString(produto.CodProd);
        if (linha)
            lugar.ChaveLinha->SetAsBytes(linha->Chave);
        else
            lugar.ChaveLinha->Clear();
        LigaSete(lugar.Depois, lugar.Antes, linha);
    }
    if (Quantos < comando.Lugares.size())
        comando.Lugares[Quantos].ChaveDetalhe->Clear();

    std::vector<int64_t> versoes;
    TIBQuery& bloco = comando.Bloco;
    bloco.Open();
    const int feitos = int(bloco.Fields(0).AsInteger());
    for (int k = 0; k < feitos; ++k)
        versoes.push_back(bloco.Fields(1 + k).AsString().toLongLong());
    bloco.Close();
    return versoes;
}

std::vector<int64_t> TReversaoEmLote::EmLaco(const std::deque<TProdutoDiario>& Produtos, std::size_t Inicio,
                                             std::size_t Quantos, const std::vector<const TLinhaCorrigida*>& Linhas,
                                             bool Escreve)
{
    TComandoLaco& laco = Laco();
    laco.Escreve->SetAsInteger(Escreve ? 1 : 0);
    const TLinhaCorrigida* valores = nullptr;
    QByteArray chaves;
    QString codigos;
    for (std::size_t k = Inicio; k < Inicio + Quantos; ++k) {
        const TProdutoCorrigido& produto = Produtos[k].Produto;
        valores = valores ? valores : Linhas[k];
        chaves += produto.ChaveDetalhe;
        chaves += Linhas[k] ? Linhas[k]->Chave : QByteArray(8, '\0');
        codigos += QStringLiteral("%1").arg(produto.CodProd.toUcs4().size(), 3, 10, QLatin1Char('0')) + produto.CodProd;
    }
    LigaSete(laco.Valores.Depois, laco.Valores.Antes, valores);
    laco.Quantos->SetAsInteger(int(Quantos));
    laco.Chaves->SetAsBytes(chaves);
    laco.Codigos->SetAsString(codigos);

    std::vector<int64_t> versoes;
    TIBQuery& bloco = laco.Bloco;
    bloco.Open();
    const int feitos = int(bloco.Fields(0).AsInteger());
    const QList<QByteArray> lidas = bloco.Fields(1).AsBytes().split(',');
    for (int k = 0; k < feitos; ++k)
        versoes.push_back(lidas.value(k).toLongLong());
    bloco.Close();
    return versoes;
}

std::vector<int64_t> TReversaoEmLote::Reverte(const std::deque<TProdutoDiario>& Produtos, bool Escreve)
{
    const std::size_t quantos = std::min<std::size_t>(Produtos.size(), Tamanho);
    // The one changed PRODUTO row of each product, if any.
    std::vector<const TLinhaCorrigida*> linhas(quantos, nullptr);
    for (std::size_t k = 0; k < quantos; ++k) {
        const std::vector<const TLinhaCorrigida*> alteradas = FLinhasAlteradas(Produtos[k].Produto);
        if (!alteradas.empty())
            linhas[k] = alteradas.front();
    }
    std::vector<int64_t> versoes;
    for (std::size_t inicio = 0; inicio < quantos;) {
        // The run of products from here whose changed rows share the first one's values.
        const TLinhaCorrigida* primeira = nullptr;
        std::size_t fim = inicio;
        const std::size_t capacidade = std::size_t(Laco().Capacidade);
        for (; fim < quantos && fim - inicio < capacidade; ++fim) {
            if (!linhas[fim])
                continue;
            if (!primeira)
                primeira = linhas[fim];
            else if (!MesmosValores(linhas[fim]->Depois, primeira->Depois)
                     || !MesmosValores(linhas[fim]->Antes, primeira->Antes))
                break;
        }
        // A short run is no better in the loop than among products of their own values.
        const bool emLaco = fim - inicio >= std::size_t(Lugares) || fim == quantos;
        const std::size_t tomados = emLaco ? fim - inicio : std::min<std::size_t>(quantos - inicio, Lugares);
        const std::vector<int64_t> feitos = emLaco ? EmLaco(Produtos, inicio, tomados, linhas, Escreve)
                                                   : PorLugar(Produtos, inicio, tomados, linhas, Escreve);
        versoes.insert(versoes.end(), feitos.begin(), feitos.end());
        if (feitos.size() < tomados)
            break;
        inicio += tomados;
    }
    return versoes;
}
