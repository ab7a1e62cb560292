#include "controllers/CorrecaoEmBloco.h"

#include <QStringList>
#include <algorithm>

#include "controllers/ColunasImposto.h"
#include "controllers/FalhaNoProduto.h"
#include "controllers/ProdutoCorrigido.h"
#include "controllers/ProdutosController.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "runtime/Errors.h"

namespace {

// Room for the list of codes in one block parameter, in bytes.
constexpr int kCapacidadeLista = 32000;
// Longest code the list carries, in bytes.
constexpr int kMaiorCodigo = 255;
// The transaction's context variable that keeps, after an error, which product of the
// batch was being written.
const char* const kContexto = "CORRIGE_DETALHES_PRODUTO";

// Output columns, after the seven before and the seven after values.
enum TColuna { kN, kTipo, kChave, kChaveDetalhe, kValores };
// What a row of the block's answer says of one PRODUTO row of a corrected product.
enum TTipoLinha { kAntesEDepois = 1, kSoAntes = 2, kSoDepois = 3, kSemLinha = 4 };

// Text parameters are declared wide enough for the run's values, in steps, so one run
// keeps one block text and the block is compiled once.
int Largura(const QString& v)
{
    return ((std::max(int(v.size()), 1) + 31) / 32) * 32;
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

// The seven variables of a prefix, joined: ":X1, :X2, ...".
QString Sete(const QString& prefixo)
{
    QStringList partes;
    for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
        partes << prefixo + QString::number(i + 1);
    return partes.join(QStringLiteral(", "));
}

QString Colunas(const QString& prefixo)
{
    QStringList partes;
    for (const TColunaImposto& c : ColunasImposto())
        partes << prefixo + QLatin1String(c.Coluna);
    return partes.join(QStringLiteral(", "));
}

QString Atribuicoes(const QString& destino, const QString& origem)
{
    QStringList partes;
    for (std::size_t i = 1; i <= ColunasImposto().size(); ++i)
        partes << QStringLiteral("%1%3 = %2%3;").arg(destino, origem).arg(i);
    return partes.join(QLatin1Char(' '));
}

QString CharsetPorNumero(TIBDatabase& db, int id)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral(
        "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$CHARACTER_SETS WHERE RDB$CHARACTER_SET_ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    q.Open();
    if (q.Eof())
        throw EDatabaseError(QStringLiteral("O banco de dados não conhece o conjunto de caracteres %1.").arg(id));
    return q.Fields(0).AsString();
}

// A row that went out before and after on its own becomes one line again, in the order
// the rows were read after the product's writes; rows gone by then come last.
void JuntaLinhasSeparadas(TProdutoCorrigido& produto)
{
    std::vector<TLinhaCorrigida> juntas;
    std::vector<TLinhaCorrigida> soAntes;
    for (TLinhaCorrigida& linha : produto.Linhas) {
        if (!linha.TemDepois) {
            soAntes.push_back(std::move(linha));
            continue;
        }
        if (!linha.TemAntes) {
            const auto antes = std::find_if(soAntes.begin(), soAntes.end(),
                                            [&](const TLinhaCorrigida& l) { return l.Chave == linha.Chave; });
            if (antes != soAntes.end()) {
                linha.TemAntes = true;
                linha.Antes = antes->Antes;
                soAntes.erase(antes);
            }
        }
        juntas.push_back(std::move(linha));
    }
    for (TLinhaCorrigida& linha : soAntes)
        juntas.push_back(std::move(linha));
    produto.Linhas = std::move(juntas);
}

} // namespace

TCorrecaoEmBloco::TCorrecaoEmBloco(const TParametrosEscrita& Parametros)
    : FParametros(Parametros), FQuery(std::make_unique<TIBQuery>(&Parametros.Db))
{
    // The block's own ":NAME" variables are not parameters; its "?" markers are.
    FQuery->SetParamCheck(false);
    FQuery->SetUnidirectional(true);
    FLista.reserve(kCapacidadeLista);
}

TCorrecaoEmBloco::~TCorrecaoEmBloco() = default;

bool TCorrecaoEmBloco::Suportado(const TIBDatabase& Db)
{
    return Db.ServerVersion().AtLeast(2, 5);
}

void TCorrecaoEmBloco::Adiciona(int Numero, const TField& CodProd)
{
    // The code goes back exactly as PRODUTO holds it: its bytes, in the character set
    // they came in; a code that is not text, as the text it reads as.
    QByteArray bytes;
    if (FCharsetCodigos.isEmpty()) {
        const int id = CodProd.CharSetId();
        FCharsetCodigos = id < 0 ? CharsetName(FParametros.Db.Charset()) : CharsetPorNumero(FParametros.Db, id);
    }
    const QString codigo = CodProd.AsString();
    bytes = CodProd.CharSetId() < 0 ? EncodeText(codigo, FParametros.Db.Charset()) : CodProd.AsBytes();
    if (bytes.size() > kMaiorCodigo) {
        FProdutoDaFalha = Numero;
        throw EDatabaseError(QStringLiteral("O código de produto \"%1...\" é longo demais.").arg(codigo.left(20)));
    }
    if (!FCodigos.empty()
        && (int(FCodigos.size()) >= MaximoPorLote || FLista.size() + 4 + bytes.size() > kCapacidadeLista))
        Envia();
    if (FCodigos.empty())
        FPrimeiro = Numero;
    FLista.append(QByteArray::number(bytes.size()).rightJustified(4, '0'));
    FLista.append(bytes);
    FCodigos.push_back(codigo);
}

QString TCorrecaoEmBloco::Comando() const
{
    const QString cs = CharsetName(FParametros.Db.Charset());
    const TValoresCorrecao* valores = FParametros.Valores;
    QStringList entradas{QStringLiteral("LISTA VARCHAR(%1) CHARACTER SET OCTETS = ?").arg(kCapacidadeLista)};
    QStringList colunasDetalhe{QStringLiteral("CODPROD")};
    QStringList valoresDetalhe{QStringLiteral(":CD")};
    if (valores) {
        for (const TValorColuna& v : valores->Detalhe) {
            const QString nome = QStringLiteral("V_") + QLatin1String(v.Coluna);
            entradas << nome + QLatin1Char(' ') + Declaracao(v, cs) + QStringLiteral(" = ?");
            colunasDetalhe << QLatin1String(v.Coluna);
            valoresDetalhe << QLatin1Char(':') + nome;
        }
        for (const TValorColuna& v : valores->Produto)
            entradas << QLatin1String(v.Coluna) + QLatin1Char(' ') + Declaracao(v, cs) + QStringLiteral(" = ?");
    }
    QStringList saidas;
    QStringList locais;
    for (std::size_t i = 0; i < ColunasImposto().size(); ++i) {
        const QString tipo = QStringLiteral(" TYPE OF COLUMN PRODUTO.") + QLatin1String(ColunasImposto()[i].Coluna);
        const QString n = QString::number(i + 1);
        saidas << QStringLiteral("B") + n + tipo << QStringLiteral("D") + n + tipo;
        locais << QStringLiteral("  DECLARE L") + n + tipo + QStringLiteral(";\n")
               << QStringLiteral("  DECLARE X") + n + tipo + QStringLiteral(";\n");
    }

    // A product without its detail row: its PRODUTO rows are read before its writes and
    // after them. The first row's values wait in L1..L7 to go out with its values after
    // (TIPO 1); further rows go out on their own, before (2) and after (3); a product left
    // without rows says so (4). Every row carries N, the product's place in the batch.
    QString escrita;
    if (!valores) {
        // Nothing converted: only find the first product that would have needed the values.
        escrita = QStringLiteral("        N = I;\n        SUSPEND;\n        EXIT;\n");
    } else {
        escrita = QStringLiteral(
            "        N = I;\n"
            "        QTD = 0;\n"
            "        FOR SELECT PRODUTO.RDB$DB_KEY, {COLUNAS} {DE_PRODUTO} INTO :K, {X} DO\n"
            "        BEGIN\n"
            "          QTD = QTD + 1;\n"
            "          IF (QTD = 1) THEN\n"
            "          BEGIN\n"
            "            K1 = K; {L_DE_X}\n"
            "          END\n"
            "          ELSE\n"
            "          BEGIN\n"
            "            TIPO = {SO_ANTES}; CHAVE = K; CHAVE_DETALHE = NULL; {B_DE_X}\n"
            "            SUSPEND;\n"
            "          END\n"
            "        END\n"
            "{ATUALIZACAO}"
            "        Insert Into ProdutoDetalhe ( {COLUNAS_DETALHE} ) Values ( {VALORES_DETALHE} )"
            " RETURNING RDB$DB_KEY INTO :CHAVE_DETALHE;\n"
            "        K1VISTO = 0;\n"
            "        TIPO = {SEM_LINHA};\n"
            "        FOR SELECT PRODUTO.RDB$DB_KEY, {COLUNAS} {DE_PRODUTO} INTO :CHAVE, {D} DO\n"
            "        BEGIN\n"
            "          TIPO = {SO_DEPOIS};\n"
            "          IF (QTD > 0 AND CHAVE = K1) THEN\n"
            "          BEGIN\n"
            "            TIPO = {ANTES_E_DEPOIS}; K1VISTO = 1; {B_DE_L}\n"
            "          END\n"
            "          SUSPEND;\n"
            "        END\n"
            "        IF (QTD > 0 AND K1VISTO = 0) THEN\n"
            "        BEGIN\n"
            "          TIPO = {SO_ANTES}; CHAVE = K1; {B_DE_L}\n"
            "          SUSPEND;\n"
            "        END\n"
            "        ELSE IF (TIPO = {SEM_LINHA}) THEN\n"
            "          SUSPEND;\n");
        const QString atualizacao = FParametros.AtualizaProdutos
                                        ? QStringLiteral("        ") + TProdutosController().FRetornaQueryAtualizaProdutos()
                                              + QStringLiteral(";\n")
                                        : QString();
        escrita.replace(QStringLiteral("{ATUALIZACAO}"), atualizacao)
            .replace(QStringLiteral("{COLUNAS}"), Colunas(QStringLiteral("PRODUTO.")))
            .replace(QStringLiteral("{DE_PRODUTO}"), QStringLiteral("FROM PRODUTO WHERE PRODUTO.CODPROD = :PCODPROD"))
            .replace(QStringLiteral("{X}"), Sete(QStringLiteral(":X")))
            .replace(QStringLiteral("{D}"), Sete(QStringLiteral(":D")))
            .replace(QStringLiteral("{L_DE_X}"), Atribuicoes(QStringLiteral("L"), QStringLiteral("X")))
            .replace(QStringLiteral("{B_DE_X}"), Atribuicoes(QStringLiteral("B"), QStringLiteral("X")))
            .replace(QStringLiteral("{B_DE_L}"), Atribuicoes(QStringLiteral("B"), QStringLiteral("L")))
            .replace(QStringLiteral("{COLUNAS_DETALHE}"), colunasDetalhe.join(QStringLiteral(" , ")))
            .replace(QStringLiteral("{VALORES_DETALHE}"), valoresDetalhe.join(QStringLiteral(", ")))
            .replace(QStringLiteral("{ANTES_E_DEPOIS}"), QString::number(kAntesEDepois))
            .replace(QStringLiteral("{SO_ANTES}"), QString::number(kSoAntes))
            .replace(QStringLiteral("{SO_DEPOIS}"), QString::number(kSoDepois))
            .replace(QStringLiteral("{SEM_LINHA}"), QString::number(kSemLinha));
    }

    QString sql = QStringLiteral(
        "EXECUTE BLOCK ({ENTRADAS})\n"
        "RETURNS (N INTEGER, TIPO SMALLINT, CHAVE CHAR(8) CHARACTER SET OCTETS,"
        " CHAVE_DETALHE CHAR(8) CHARACTER SET OCTETS, {SAIDAS})\n"
        "AS\n"
        "  DECLARE POS INTEGER = 1;\n"
        "  DECLARE FIM INTEGER;\n"
        "  DECLARE TAM INTEGER;\n"
        "  DECLARE I INTEGER = 0;\n"
        "  DECLARE T VARCHAR({MAIOR_CODIGO}) CHARACTER SET {CHARSET_CODIGOS};\n"
        "  DECLARE PCODPROD TYPE OF COLUMN PRODUTO.CODPROD;\n"
        "  DECLARE CD TYPE OF COLUMN PRODUTODETALHE.CODPROD;\n"
        "  DECLARE K CHAR(8) CHARACTER SET OCTETS;\n"
        "  DECLARE K1 CHAR(8) CHARACTER SET OCTETS;\n"
        "  DECLARE QTD INTEGER;\n"
        "  DECLARE K1VISTO SMALLINT;\n"
        "{LOCAIS}"
        "BEGIN\n"
        "  RDB$SET_CONTEXT('USER_TRANSACTION', '{CONTEXTO}', NULL);\n"
        "  FIM = OCTET_LENGTH(LISTA);\n"
        "  BEGIN\n"
        "    WHILE (POS <= FIM) DO\n"
        "    BEGIN\n"
        "      I = I + 1;\n"
        "      TAM = CAST(SUBSTRING(LISTA FROM POS FOR 4) AS INTEGER);\n"
        "      T = CAST(SUBSTRING(LISTA FROM POS + 4 FOR TAM) AS VARCHAR({MAIOR_CODIGO}) CHARACTER SET {CHARSET_CODIGOS});\n"
        "      POS = POS + 4 + TAM;\n"
        "      PCODPROD = T;\n"
        "      CD = T;\n"
        "      IF (NOT EXISTS (SELECT 1 FROM PRODUTODETALHE WHERE PRODUTODETALHE.CODPROD = :CD)) THEN\n"
        "      BEGIN\n"
        "{ESCRITA}"
        "      END\n"
        "    END\n"
        "    WHEN ANY DO\n"
        "    BEGIN\n"
        "      RDB$SET_CONTEXT('USER_TRANSACTION', '{CONTEXTO}', I);\n"
        "      EXCEPTION;\n"
        "    END\n"
        "  END\n"
        "END");
    return sql.replace(QStringLiteral("{ENTRADAS}"), entradas.join(QStringLiteral(", ")))
        .replace(QStringLiteral("{SAIDAS}"), saidas.join(QStringLiteral(", ")))
        .replace(QStringLiteral("{LOCAIS}"), locais.join(QString()))
        .replace(QStringLiteral("{ESCRITA}"), escrita)
        .replace(QStringLiteral("{MAIOR_CODIGO}"), QString::number(kMaiorCodigo))
        .replace(QStringLiteral("{CHARSET_CODIGOS}"), FCharsetCodigos)
        .replace(QStringLiteral("{CONTEXTO}"), QLatin1String(kContexto));
}

void TCorrecaoEmBloco::Envia()
{
    if (FCodigos.empty())
        return;
    try {
        const QString sql = Comando();
        if (FQuery->SQL().Text() != sql)
            FQuery->SQL().SetText(sql);
        int posicao = 1;
        FQuery->ParamByName(QString::number(posicao++)).SetAsBytes(FLista);
        if (const TValoresCorrecao* valores = FParametros.Valores) {
            // The detail insert wrote literals, the product update binds its values as they are.
            for (const TValorColuna& v : valores->Detalhe)
                LigaValor(FQuery->ParamByName(QString::number(posicao++)), v, true);
            for (const TValorColuna& v : valores->Produto)
                LigaValor(FQuery->ParamByName(QString::number(posicao++)), v, false);
        }
        FQuery->Open();
        LeResultado();
        FQuery->Close();
    } catch (const std::exception&) {
        FQuery->Close();
        MarcaFalha();
        RelancaFalha(FProdutoDaFalha > 0 ? FCodigos[FProdutoDaFalha - FPrimeiro] : QString(), FParametros.Db);
    }
    FLista.clear();
    FCodigos.clear();
}

void TCorrecaoEmBloco::LeResultado()
{
    TProdutoCorrigido produto;
    const auto conclui = [&]() {
        if (produto.Numero == 0)
            return;
        JuntaLinhasSeparadas(produto);
        if (FParametros.Corrigidos)
            FParametros.Corrigidos->ProdutoCorrigido(produto);
        produto = TProdutoCorrigido();
    };
    for (; !FQuery->Eof(); FQuery->Next()) {
        const int numero = FPrimeiro + int(FQuery->Fields(kN).AsInteger()) - 1;
        if (!FParametros.Valores) {
            FProdutoDaFalha = numero;
            std::rethrow_exception(FParametros.ErroValores);
        }
        if (numero != produto.Numero) {
            conclui();
            produto.Numero = numero;
            produto.CodProd = FCodigos[numero - FPrimeiro];
        }
        if (!FQuery->Fields(kChaveDetalhe).IsNull())
            produto.ChaveDetalhe = FQuery->Fields(kChaveDetalhe).AsBytes();
        const int tipo = int(FQuery->Fields(kTipo).AsInteger());
        if (tipo == kSemLinha)
            continue;
        TLinhaCorrigida linha;
        linha.Chave = FQuery->Fields(kChave).AsBytes();
        linha.TemAntes = tipo != kSoDepois;
        linha.TemDepois = tipo != kSoAntes;
        for (std::size_t i = 0; i < ColunasImposto().size(); ++i) {
            if (linha.TemAntes)
                linha.Antes[i] = FQuery->Fields(kValores + 2 * int(i)).AsValue();
            if (linha.TemDepois)
                linha.Depois[i] = FQuery->Fields(kValores + 2 * int(i) + 1).AsValue();
        }
        produto.Linhas.push_back(std::move(linha));
    }
    conclui();
}

void TCorrecaoEmBloco::MarcaFalha()
{
    if (FProdutoDaFalha > 0)
        return;
    try {
        TIBQuery q(&FParametros.Db);
        q.SQL().SetText(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_TRANSACTION', '%1') FROM RDB$DATABASE")
                            .arg(QLatin1String(kContexto)));
        q.Open();
        const int i = q.Fields(0).IsNull() ? 0 : int(q.Fields(0).AsInteger());
        if (i > 0 && i <= int(FCodigos.size()))
            FProdutoDaFalha = FPrimeiro + i - 1;
    } catch (const std::exception&) {
        // The connection is gone: the error itself is what the user must see.
    }
}
