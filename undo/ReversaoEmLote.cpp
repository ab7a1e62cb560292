#include "undo/ReversaoEmLote.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "controllers/ColunasImposto.h"
#include "controllers/CorrecaoEmBloco.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBDatabase.h"
#include "runtime/SqlTemplate.h"
#include "undo/ReversaoPorProduto.h"

namespace {

// The byte length of each text column of a table, by name.
using TLarguras = std::map<QString, int>;

TLarguras ColunasDeTexto(TIBDatabase& db, const QString& tabela)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS RF "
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
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](const TFieldValue& x, const TFieldValue& y) { return x.Identical(y); });
}

// One product's check and write-back, on the names of its parameters or variables, each
// followed by {N}: the product's number, or nothing in the loop. Its detail row's key DK
// and code CD, its changed PRODUTO row's key PK and code CP, that row's seven values as
// the run left them (A) and as they were before (R). {PARA} ends the statement at a
// product that may have changed, {FEITO} counts one done. While it writes, the
// transaction's context says which product, for whoever asks who waits for a row
// another program holds (as the run's block does).
const char* const kPassos = R"SQL(  SELECT CAST(D.RDB$RECORD_VERSION AS VARCHAR(20)) FROM PRODUTODETALHE D
    WHERE {CONFERE_DETALHE} INTO :VERSAO{N};
  IF (VERSAO{N} IS NULL) THEN {PARA}
  IF (PK{N} IS NOT NULL) THEN
    IF (NOT EXISTS (SELECT 1 FROM PRODUTO P WHERE {CONFERE_LINHA})) THEN
    BEGIN
      VERSAO{N} = NULL;
      {PARA}
    END
  IF (ESCREVE = 1) THEN
  BEGIN
    ESCREVENDO = RDB$SET_CONTEXT('USER_TRANSACTION', '{CONTEXTO_ESCRITA}', '0 ' || COALESCE(CD{N}, ''));
    DELETE FROM PRODUTODETALHE WHERE RDB$DB_KEY = :DK{N};
    IF (PK{N} IS NOT NULL) THEN UPDATE PRODUTO SET {RESTAURA} WHERE RDB$DB_KEY = :PK{N};
    ESCREVENDO = RDB$SET_CONTEXT('USER_TRANSACTION', '{CONTEXTO_ESCRITA}', NULL);
  END
  {FEITO}
)SQL";

// The steps written out per product, on its own parameters: passing them to a
// sub-procedure cost more than the steps. It answers how many products it took and their
// detail rows' record versions; a product without its key ends it.
const char* const kPorLugar = R"SQL(EXECUTE BLOCK ({ENTRADAS})
RETURNS ({SAIDAS})
AS
  DECLARE ESCREVENDO INTEGER;
BEGIN
  FEITOS = 0;
{LUGARES}  SUSPEND;
END)SQL";

const char* const kLugar = R"SQL(  IF (DK{N} IS NULL) THEN BEGIN SUSPEND; EXIT; END
{PASSOS})SQL";

// The loop over products that share their seven values: how many, their keys (16 bytes
// each: the detail row's, then the PRODUTO row's or zeros) and their codes (each after its
// length in three digits, in the connection's character set). It answers how many it took
// and their detail rows' record versions, each followed by a comma.
const char* const kEmLaco =
    R"SQL(EXECUTE BLOCK ({ENTRADAS}, QUANTOS INTEGER = ?, CHAVES VARCHAR({BYTES_CHAVES}) CHARACTER SET OCTETS = ?, CODIGOS VARCHAR({CARACTERES_CODIGOS}) = ?)
RETURNS (FEITOS INTEGER, VERSOES VARCHAR({BYTES_VERSOES}) CHARACTER SET OCTETS)
AS
{VARIAVEIS}  DECLARE VERSAO VARCHAR(20);
  DECLARE POSICAO INTEGER = 1;
  DECLARE COMPRIMENTO INTEGER;
  DECLARE ESCREVENDO INTEGER;
BEGIN
  FEITOS = 0;
  VERSOES = '';
  WHILE (FEITOS < QUANTOS) DO
  BEGIN
  DK = SUBSTRING(CHAVES FROM FEITOS * 16 + 1 FOR 8);
  PK = SUBSTRING(CHAVES FROM FEITOS * 16 + 9 FOR 8);
  IF (PK = x'0000000000000000') THEN PK = NULL;
  COMPRIMENTO = CAST(SUBSTRING(CODIGOS FROM POSICAO FOR 3) AS INTEGER);
  CD = SUBSTRING(CODIGOS FROM POSICAO + 3 FOR COMPRIMENTO);
  CP = SUBSTRING(CODIGOS FROM POSICAO + 3 FOR COMPRIMENTO);
  POSICAO = POSICAO + 3 + COMPRIMENTO;
  VERSAO = NULL;
{PASSOS}  END
  SUSPEND;
END)SQL";

QString Preenche(const char* modelo, const QHash<QString, QString>& valores)
{
    return TSqlTemplate(QString::fromUtf8(modelo)).Fill(valores);
}

// The columns the steps compare, as the database has them.
struct TColunasLote {
    TLarguras Detalhe;
    TLarguras Produto;
};

// A parameter or variable of the block: its name and type.
using TDeclaracoes = QList<std::pair<QString, QString>>;

QString Entradas(const TDeclaracoes& declaracoes)
{
    QStringList entradas;
    for (const auto& [nome, tipo] : declaracoes)
        entradas << nome + QLatin1Char(' ') + tipo + QStringLiteral(" = ?");
    return entradas.join(QStringLiteral(", "));
}

// The seven values after (A) and before (R) of a product n, or shared (n empty).
TDeclaracoes Sete(const QString& n)
{
    TDeclaracoes sete;
    for (const char* prefixo : {"A", "R"})
        for (const TColunaImposto& c : ColunasImposto())
            sete.append({QStringLiteral("%1%2_%3").arg(QLatin1String(prefixo), n, QLatin1String(c.Coluna)),
                         TipoDe(QStringLiteral("PRODUTO"), c.Coluna)});
    return sete;
}

// What the block takes once: whether it writes, the run's detail values, and the seven
// values after and before where they are shared.
TDeclaracoes Comuns(const TValoresCorrecao& valores, bool compartilhados)
{
    TDeclaracoes comuns{{QStringLiteral("ESCREVE"), QStringLiteral("SMALLINT")}};
    for (const TValorColuna& v : valores.Detalhe)
        comuns.append(
            {QStringLiteral("V_") + QLatin1String(v.Coluna), TipoDe(QStringLiteral("PRODUTODETALHE"), v.Coluna)});
    if (compartilhados)
        comuns += Sete(QString());
    return comuns;
}

// One product's own: its keys and codes, and its seven values unless they are shared.
TDeclaracoes Proprios(const QString& n, bool compartilhados)
{
    TDeclaracoes proprios{{QStringLiteral("DK") + n, kChave},
                          {QStringLiteral("CD") + n, TipoDe(QStringLiteral("PRODUTODETALHE"), "CODPROD")},
                          {QStringLiteral("PK") + n, kChave},
                          {QStringLiteral("CP") + n, TipoDe(QStringLiteral("PRODUTO"), "CODPROD")}};
    if (!compartilhados)
        proprios += Sete(n);
    return proprios;
}

// The detail row is the one the run inserted: its key, its code, and each value the run
// gave it, compared by the database as the one-product undo compares them.
QString ConfereDetalhe(const TColunasLote& colunas, const TValoresCorrecao& valores, const QString& n)
{
    QStringList confere{QStringLiteral("D.RDB$DB_KEY = :DK") + n,
                        Igual(colunas.Detalhe, "CODPROD", QStringLiteral("D.CODPROD"), QStringLiteral(":CD") + n)};
    for (const TValorColuna& v : valores.Detalhe)
        confere << QStringLiteral("D.%1 IS NOT DISTINCT FROM :V_%1").arg(QLatin1String(v.Coluna));
    return confere.join(QStringLiteral(" AND "));
}

// The PRODUTO row holds its code and the seven values the run wrote (m: whose values).
QString ConfereLinha(const TColunasLote& colunas, const QString& n, const QString& m)
{
    QStringList confere{QStringLiteral("P.RDB$DB_KEY = :PK") + n,
                        Igual(colunas.Produto, "CODPROD", QStringLiteral("P.CODPROD"), QStringLiteral(":CP") + n)};
    for (const TColunaImposto& c : ColunasImposto())
        confere << Igual(colunas.Produto, c.Coluna, QStringLiteral("P.") + QLatin1String(c.Coluna),
                         QStringLiteral(":A%1_%2").arg(m, QLatin1String(c.Coluna)));
    return confere.join(QStringLiteral(" AND "));
}

QString Restaura(const QString& m)
{
    QStringList restaura;
    for (const TColunaImposto& c : ColunasImposto())
        restaura << QStringLiteral("PRODUTO.%1 = :R%2_%1").arg(QLatin1String(c.Coluna), m);
    return restaura.join(QStringLiteral(", "));
}

QString Passos(const TColunasLote& colunas, const TValoresCorrecao& valores, const QString& n, bool compartilhados,
               const QString& para, const QString& feito)
{
    const QString m = compartilhados ? QString() : n;
    return Preenche(kPassos, {{QStringLiteral("N"), n},
                              {QStringLiteral("CONFERE_DETALHE"), ConfereDetalhe(colunas, valores, n)},
                              {QStringLiteral("CONFERE_LINHA"), ConfereLinha(colunas, n, m)},
                              {QStringLiteral("RESTAURA"), Restaura(m)},
                              {QStringLiteral("CONTEXTO_ESCRITA"), QLatin1String(TCorrecaoEmBloco::ContextoEscrita)},
                              {QStringLiteral("PARA"), para},
                              {QStringLiteral("FEITO"), feito}});
}

QString TextoPorLugar(const TColunasLote& colunas, const TValoresCorrecao& valores, int lugares)
{
    TDeclaracoes entradas = Comuns(valores, false);
    QStringList saidas{QStringLiteral("FEITOS INTEGER")};
    QString corpo;
    for (int k = 1; k <= lugares; ++k) {
        const QString n = QString::number(k);
        entradas += Proprios(n, false);
        saidas << QStringLiteral("VERSAO") + n + QStringLiteral(" VARCHAR(20)");
        corpo += Preenche(kLugar, {{QStringLiteral("N"), n},
                                   {QStringLiteral("PASSOS"),
                                    Passos(colunas, valores, n, false, QStringLiteral("BEGIN SUSPEND; EXIT; END"),
                                           QStringLiteral("FEITOS = ") + n + QLatin1Char(';'))}});
    }
    return Preenche(kPorLugar, {{QStringLiteral("ENTRADAS"), Entradas(entradas)},
                                {QStringLiteral("SAIDAS"), saidas.join(QStringLiteral(", "))},
                                {QStringLiteral("LUGARES"), corpo}});
}

QString TextoEmLaco(const TColunasLote& colunas, const TValoresCorrecao& valores, int capacidade, int largura)
{
    QString variaveis;
    for (const auto& [nome, tipo] : Proprios(QString(), true))
        variaveis += QStringLiteral("  DECLARE ") + nome + QLatin1Char(' ') + tipo + QStringLiteral(";\n");
    return Preenche(kEmLaco, {{QStringLiteral("ENTRADAS"), Entradas(Comuns(valores, true))},
                              {QStringLiteral("BYTES_CHAVES"), QString::number(16 * capacidade)},
                              {QStringLiteral("CARACTERES_CODIGOS"), QString::number((3 + largura) * capacidade)},
                              {QStringLiteral("BYTES_VERSOES"), QString::number(21 * capacidade)},
                              {QStringLiteral("VARIAVEIS"), variaveis},
                              {QStringLiteral("PASSOS"),
                               Passos(colunas, valores, QString(), true, QStringLiteral("LEAVE;"),
                                      QStringLiteral("VERSOES = VERSOES || VERSAO || ','; FEITOS = FEITOS + 1;"))}});
}

// The characters a code of the detail table may have.
int LarguraDoCodigo(TIBDatabase& db)
{
    TIBQuery q(&db);
    q.SQL().SetText(
        QStringLiteral("SELECT COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME IN ('PRODUTODETALHE', 'PRODUTO') AND RF.RDB$FIELD_NAME = 'CODPROD' "
                       "ORDER BY 1 DESC"));
    q.Open();
    return q.Eof() ? 255 : int(q.Fields(0).AsInteger());
}

}  // namespace

bool TReversaoEmLote::Suportado(const TIBDatabase& Db)
{
    return Db.ServerVersion().AtLeast(3, 0);
}

bool TReversaoEmLote::Cabe(const TProdutoCorrigido& Produto)
{
    return LinhasAlteradas(Produto).size() <= 1;
}

QString TReversaoEmLote::TextoDoLote(TIBDatabase& Db, const TValoresCorrecao& Valores, const TFormaLote& Forma)
{
    const TColunasLote colunas{ColunasDeTexto(Db, QStringLiteral("PRODUTODETALHE")),
                               ColunasDeTexto(Db, QStringLiteral("PRODUTO"))};
    return Forma.EmLaco ? TextoEmLaco(colunas, Valores, Forma.Produtos, LarguraDoCodigo(Db))
                        : TextoPorLugar(colunas, Valores, Forma.Produtos);
}

int TReversaoEmLote::CapacidadeDoLaco(TIBDatabase& Db)
{
    // Each packed parameter within the 32 765 bytes of a VARCHAR, both well within the
    // 64 KB of a message.
    const int largura = LarguraDoCodigo(Db);
    const int bytesPorCaractere = Db.Charset() == TCharset::Utf8 ? 4 : 1;
    return std::max(1, std::min({Tamanho, 30000 / 16, 30000 / ((3 + largura) * bytesPorCaractere), 30000 / 21}));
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
    bloco.SQL().SetText(TextoDoLote(FDb, FValores, {false, Lugares}));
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
    laco.Capacidade = CapacidadeDoLaco(FDb);
    TIBQuery& bloco = laco.Bloco;
    bloco.SetParamCheck(false);
    bloco.SetUnidirectional(true);
    bloco.SQL().SetText(TextoDoLote(FDb, FValores, {true, laco.Capacidade}));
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

}  // namespace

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
        const std::vector<const TLinhaCorrigida*> alteradas = LinhasAlteradas(Produtos[k].Produto);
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
