#include "journal/ReversaoEmLote.h"

#include <QStringList>

#include "controllers/ColunasImposto.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBDatabase.h"
#include "journal/ReversaoPorProduto.h"

namespace {

// Equal for the database and byte for byte: a case-insensitive collation or trailing
// blanks cannot make two different values pass as the same.
QString Igual(const QString& a, const QString& b)
{
    return QStringLiteral("(%1 IS NOT DISTINCT FROM %2 AND CAST(%1 AS VARCHAR(32765) CHARACTER SET OCTETS) "
                          "IS NOT DISTINCT FROM CAST(%2 AS VARCHAR(32765) CHARACTER SET OCTETS))")
        .arg(a, b);
}

QString TipoDe(const QString& tabela, const char* coluna)
{
    return QStringLiteral("TYPE OF COLUMN ") + tabela + QLatin1Char('.') + QLatin1String(coluna);
}

const QString kChave = QStringLiteral("CHAR(8) CHARACTER SET OCTETS");

// The block: the run's detail values and whether to write, then per product its detail
// row's key and code, its changed PRODUTO row's key and code, and that row's seven values
// as the run left them and as they were before. It answers how many products it took and
// their detail rows' record versions.
QString Comando(const TValoresCorrecao& valores, int lugares)
{
    QStringList entradas{QStringLiteral("ESCREVE SMALLINT = ?")};
    QStringList argumentos{QStringLiteral(":ESCREVE")};
    QStringList parametros{QStringLiteral("ESCREVE SMALLINT")};
    QStringList confereDetalhe{QStringLiteral("D.RDB$DB_KEY = :DK"), Igual(QStringLiteral("D.CODPROD"), QStringLiteral(":CD"))};
    for (const TValorColuna& v : valores.Detalhe) {
        const QString nome = QStringLiteral("V_") + QLatin1String(v.Coluna);
        const QString declaracao = nome + QLatin1Char(' ') + TipoDe(QStringLiteral("PRODUTODETALHE"), v.Coluna);
        entradas << declaracao + QStringLiteral(" = ?");
        parametros << declaracao;
        argumentos << QLatin1Char(':') + nome;
        // As the one-product undo compares them: by the database.
        confereDetalhe << QStringLiteral("D.%1 IS NOT DISTINCT FROM :%2").arg(QLatin1String(v.Coluna), nome);
    }
    parametros << QStringLiteral("DK ") + kChave << QStringLiteral("CD ") + TipoDe(QStringLiteral("PRODUTODETALHE"), "CODPROD")
               << QStringLiteral("PK ") + kChave << QStringLiteral("CP ") + TipoDe(QStringLiteral("PRODUTO"), "CODPROD");
    QStringList confereLinha{QStringLiteral("P.RDB$DB_KEY = :PK"), Igual(QStringLiteral("P.CODPROD"), QStringLiteral(":CP"))};
    for (const TColunaImposto& c : ColunasImposto()) {
        parametros << QStringLiteral("A_") + QLatin1String(c.Parametro) + QLatin1Char(' ') + TipoDe(QStringLiteral("PRODUTO"), c.Coluna);
        confereLinha << Igual(QStringLiteral("P.") + QLatin1String(c.Coluna), QStringLiteral(":A_") + QLatin1String(c.Parametro));
    }
    // The values to write back carry the names the product update binds.
    for (const TColunaImposto& c : ColunasImposto())
        parametros << QLatin1String(c.Parametro) + QLatin1Char(' ') + TipoDe(QStringLiteral("PRODUTO"), c.Coluna);

    QStringList saidas{QStringLiteral("FEITOS INTEGER")};
    QString corpo;
    for (int k = 1; k <= lugares; ++k) {
        const QString n = QString::number(k);
        QStringList meus{QStringLiteral("DK") + n, QStringLiteral("CD") + n, QStringLiteral("PK") + n, QStringLiteral("CP") + n};
        entradas << QStringLiteral("DK%1 %2 = ?").arg(n, kChave)
                 << QStringLiteral("CD%1 %2 = ?").arg(n, TipoDe(QStringLiteral("PRODUTODETALHE"), "CODPROD"))
                 << QStringLiteral("PK%1 %2 = ?").arg(n, kChave)
                 << QStringLiteral("CP%1 %2 = ?").arg(n, TipoDe(QStringLiteral("PRODUTO"), "CODPROD"));
        for (const char* prefixo : {"A", "R"})
            for (const TColunaImposto& c : ColunasImposto()) {
                const QString nome = QStringLiteral("%1%2_%3").arg(QLatin1String(prefixo), n, QLatin1String(c.Coluna));
                entradas << nome + QLatin1Char(' ') + TipoDe(QStringLiteral("PRODUTO"), c.Coluna) + QStringLiteral(" = ?");
                meus << nome;
            }
        saidas << QStringLiteral("VERSAO") + n + QStringLiteral(" VARCHAR(20)");
        QStringList chamada = argumentos;
        for (const QString& meu : meus)
            chamada << QLatin1Char(':') + meu;
        corpo += QStringLiteral(
                     "  IF (DK{N} IS NULL) THEN BEGIN SUSPEND; EXIT; END\n"
                     "  EXECUTE PROCEDURE DESFAZ({ARGS}) RETURNING_VALUES :VERSAO{N};\n"
                     "  IF (VERSAO{N} IS NULL) THEN BEGIN SUSPEND; EXIT; END\n"
                     "  FEITOS = {N};\n")
                     .replace(QStringLiteral("{ARGS}"), chamada.join(QStringLiteral(", ")))
                     .replace(QStringLiteral("{N}"), n);
    }
    return QStringLiteral(
               "EXECUTE BLOCK ({ENTRADAS})\n"
               "RETURNS ({SAIDAS})\n"
               "AS\n"
               "  DECLARE PROCEDURE DESFAZ ({PARAMETROS}) RETURNS (VERSAO VARCHAR(20))\n"
               "  AS\n"
               "  BEGIN\n"
               "    VERSAO = NULL;\n"
               "    SELECT CAST(D.RDB$RECORD_VERSION AS VARCHAR(20)) FROM PRODUTODETALHE D WHERE {CONFERE_DETALHE}\n"
               "      INTO :VERSAO;\n"
               "    IF (VERSAO IS NULL) THEN EXIT;\n"
               "    IF (PK IS NOT NULL) THEN\n"
               "      IF (NOT EXISTS (SELECT 1 FROM PRODUTO P WHERE {CONFERE_LINHA})) THEN\n"
               "      BEGIN\n"
               "        VERSAO = NULL;\n"
               "        EXIT;\n"
               "      END\n"
               "    IF (ESCREVE = 1) THEN\n"
               "    BEGIN\n"
               "      DELETE FROM PRODUTODETALHE WHERE RDB$DB_KEY = :DK;\n"
               "      IF (PK IS NOT NULL) THEN {RESTAURA};\n"
               "    END\n"
               "  END\n"
               "BEGIN\n"
               "  FEITOS = 0;\n"
               "{CORPO}"
               "  SUSPEND;\n"
               "END")
        .replace(QStringLiteral("{ENTRADAS}"), entradas.join(QStringLiteral(", ")))
        .replace(QStringLiteral("{SAIDAS}"), saidas.join(QStringLiteral(", ")))
        .replace(QStringLiteral("{PARAMETROS}"), parametros.join(QStringLiteral(", ")))
        .replace(QStringLiteral("{CONFERE_DETALHE}"), confereDetalhe.join(QStringLiteral(" AND ")))
        .replace(QStringLiteral("{CONFERE_LINHA}"), confereLinha.join(QStringLiteral(" AND ")))
        .replace(QStringLiteral("{RESTAURA}"), FAtualizaColunasImposto(QStringLiteral("RDB$DB_KEY = :PK")))
        .replace(QStringLiteral("{CORPO}"), corpo);
}

// The changed PRODUTO row of a product the batch takes, if it has one.
const TLinhaCorrigida* LinhaAlterada(const TProdutoCorrigido& produto)
{
    for (const TLinhaCorrigida& linha : produto.Linhas)
        if (FLinhaAlteradaPelaCorrecao(linha))
            return &linha;
    return nullptr;
}

} // namespace

bool TReversaoEmLote::Suportado(const TIBDatabase& Db)
{
    return Db.ServerVersion().AtLeast(3, 0);
}

bool TReversaoEmLote::Cabe(const TProdutoCorrigido& Produto)
{
    int alteradas = 0;
    for (const TLinhaCorrigida& linha : Produto.Linhas)
        alteradas += FLinhaAlteradaPelaCorrecao(linha) ? 1 : 0;
    return alteradas <= 1;
}

TReversaoEmLote::TReversaoEmLote(TIBDatabase& Db, const TValoresCorrecao& Valores) : FBloco(&Db)
{
    FBloco.SetParamCheck(false);
    FBloco.SetUnidirectional(true);
    FBloco.SQL().SetText(Comando(Valores, Tamanho));
    int posicao = 1;
    const auto proximo = [&]() { return &FBloco.ParamByName(QString::number(posicao++)); };
    FEscreve = proximo();
    // The run's detail values are the same for every product: bound once, as the
    // one-product undo binds them.
    for (const TValorColuna& v : Valores.Detalhe)
        LigaValor(*proximo(), v, true);
    const std::size_t colunas = ColunasImposto().size();
    for (int k = 0; k < Tamanho; ++k) {
        TLugar lugar{proximo(), proximo(), proximo(), proximo(), {}, {}};
        for (std::size_t i = 0; i < colunas; ++i)
            lugar.Depois.push_back(proximo());
        for (std::size_t i = 0; i < colunas; ++i)
            lugar.Antes.push_back(proximo());
        FLugares.push_back(std::move(lugar));
    }
}

std::vector<int64_t> TReversaoEmLote::Reverte(const std::deque<TProdutoDiario>& Produtos, bool Escreve)
{
    const std::size_t quantos = std::min<std::size_t>(Produtos.size(), Tamanho);
    FEscreve->SetAsInteger(Escreve ? 1 : 0);
    for (std::size_t k = 0; k < quantos; ++k) {
        const TProdutoCorrigido& produto = Produtos[k].Produto;
        TLugar& lugar = FLugares[k];
        lugar.ChaveDetalhe->SetAsBytes(produto.ChaveDetalhe);
        lugar.CodigoDetalhe->SetAsString(produto.CodProd);
        lugar.CodigoLinha->SetAsString(produto.CodProd);
        const TLinhaCorrigida* linha = LinhaAlterada(produto);
        if (linha)
            lugar.ChaveLinha->SetAsBytes(linha->Chave);
        else
            lugar.ChaveLinha->Clear();
        for (std::size_t i = 0; i < lugar.Depois.size(); ++i) {
            if (linha) {
                lugar.Depois[i]->SetAsValue(linha->Depois[i]);
                lugar.Antes[i]->SetAsValue(linha->Antes[i]);
            } else {
                lugar.Depois[i]->Clear();
                lugar.Antes[i]->Clear();
            }
        }
    }
    if (quantos < FLugares.size())
        FLugares[quantos].ChaveDetalhe->Clear();

    std::vector<int64_t> versoes;
    FBloco.Open();
    const int feitos = int(FBloco.Fields(0).AsInteger());
    for (int k = 0; k < feitos; ++k)
        versoes.push_back(FBloco.Fields(1 + k).AsString().toLongLong());
    FBloco.Close();
    return versoes;
}
