#include "controllers/CorrecaoEmBloco.h"

#include <QHash>
#include <QStringList>
#include <optional>
#include <utility>

#include "controllers/CodigoProduto.h"
#include "controllers/ColunasImposto.h"
#include "controllers/FalhaNoProduto.h"
#include "controllers/GatilhosCorrecao.h"
#include "controllers/ProdutoCorrigido.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "runtime/Errors.h"
#include "runtime/SqlTemplate.h"
#include "runtime/Termination.h"

namespace {

// The transaction's context variables that keep, after its question failed, which product
// the walk was at, and, when a watched walk stopped at a code's second row, at which.
const char* const kContexto = "CORRIGE_DETALHES_PRODUTO";
const char* const kRepetido = "CORRIGE_DETALHES_CODIGO_REPETIDO";
// The savepoint before a watched walk.
const char* const kPontoVigia = "CORRIGE_DETALHES_VIGIA";

// The block's answer, column by column: the product's number in the walk and what the row
// is, then the product's code, the PRODUTO row's key and the key of the detail row last
// inserted before the row was sent, then the seven columns before and, when each row's
// own are read back, the previous row's after its update.
enum TColuna {
    kN,
    kTipo,
    kCodigo,
    kChave,
    kChaveDetalhe,
    kAntes,
    kDepois = kAntes + int(std::tuple_size_v<decltype(TLinhaCorrigida::Antes)>)
};
enum TTipoLinha {
    kAndamento = 0,        // only how far the walk has got
    kLinhaProduto = 1,     // one PRODUTO row of a corrected product, sent just before it is written
    kSemLinha = 2,         // a corrected product that has no PRODUTO row by its code
    kValoresGravados = 3,  // what the update writes in every row, in the "before" columns
};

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

}  // namespace

bool TCorrecaoEmBloco::Suportado(const TIBDatabase& Db)
{
    return Db.ServerVersion().AtLeast(3, 0);
}

namespace {

using TForma = TCorrecaoEmBloco::TFormaBloco;

// The walk reads each product through its cursor's variables, which read a column only
// when asked; a NULL code is asked for as the empty text, for the question and the row.
// Only the product's question is under an error handler, which keeps the product's
// number: a handler around a write would put the write under a savepoint of its own.
// A hole that may be empty stands at the start of the line that follows it.
const char* const kBloco = R"SQL(EXECUTE BLOCK {ENTRADAS}
RETURNS ({SAIDAS})
AS
  DECLARE CD TYPE OF COLUMN PRODUTODETALHE.CODPROD;
  DECLARE FALTA SMALLINT;
  DECLARE ESCREVENDO SMALLINT;
{LOCAIS}BEGIN
  N = 0;
  RDB$SET_CONTEXT('USER_TRANSACTION', '{CONTEXTO}', NULL);
{LIMPA_REPETIDO}  FOR SELECT PRODUTO.CODPROD, PRODUTO.RDB$DB_KEY AS CHAVE_PRODUTO, {COLUNAS} FROM PRODUTO
      AS CURSOR LINHA DO
  BEGIN
    N = N + 1;
    BEGIN
      IF (:LINHA.CODPROD IS NULL) THEN CD = ''; ELSE CD = :LINHA.CODPROD;
      IF (EXISTS (SELECT 1 FROM PRODUTODETALHE WHERE PRODUTODETALHE.CODPROD = :CD{VIGIA})) THEN FALTA = 0; ELSE FALTA = 1;
      WHEN ANY DO
      BEGIN
        RDB$SET_CONTEXT('USER_TRANSACTION', '{CONTEXTO}', N);
        EXCEPTION;
      END
    END
    IF (FALTA = 1) THEN
    BEGIN
      CODIGO = :LINHA.CODPROD;
      ESCREVENDO = RDB$SET_CONTEXT('USER_TRANSACTION', '{CONTEXTO_ESCRITA}', N || ' ' || COALESCE(CODIGO, ''));
{ESCRITA}    END
    ELSE IF (MOD(N, {POR_ANDAMENTO}) = 0) THEN
    BEGIN
      TIPO = {ANDAMENTO};
      SUSPEND;
    END
  END
  TIPO = {ANDAMENTO};
  SUSPEND;
END)SQL";

// A product without its detail row: each of its PRODUTO rows goes out just before it is
// written, with its values as read (and, where a trigger may change them, the previous
// row's as the update left them); a product without rows says so. Its detail row comes
// last, and its key goes out in whichever row is sent next. A write that fails so comes
// after the answer that names its product. The walk's own row is the product's first one
// (none for a NULL code, which equals nothing), read and written through the walk's cursor.
const char* const kEscrita = R"SQL(      TIPO = {LINHA_PRODUTO};
      IF (CODIGO IS NOT NULL) THEN
      BEGIN
        CHAVE = :LINHA.CHAVE_PRODUTO;
{ANTES}        SUSPEND;
{ATUALIZACAO_LINHA}{OUTRAS}      END
      ELSE
      BEGIN
        TIPO = {SEM_LINHA};
        SUSPEND;
      END
      INSERT INTO PRODUTODETALHE ( {COLUNAS_DETALHE} ) VALUES ( {VALORES_DETALHE} ) RETURNING RDB$DB_KEY INTO :CHAVE_DETALHE;
{GRAVADOS})SQL";

// Nothing converted: only find the first product that would have needed the values.
const char* const kEscritaSemValores = R"SQL(      TIPO = {SEM_LINHA};
      SUSPEND;
      EXIT;
)SQL";

// Where the code may repeat, the code's other rows are looked for by the code once a probe
// has found any: a FOR SELECT after the run's first write opens a savepoint, which
// Firebird 4 keeps until the end.
const char* const kOutras = R"SQL(        CHAVE_LINHA = CHAVE;
        IF (EXISTS (SELECT 1 FROM PRODUTO WHERE PRODUTO.CODPROD = :CODIGO AND PRODUTO.RDB$DB_KEY <> :CHAVE_LINHA)) THEN
          FOR SELECT PRODUTO.RDB$DB_KEY AS CHAVE_PRODUTO, {COLUNAS} FROM PRODUTO
              WHERE PRODUTO.CODPROD = :CODIGO AND PRODUTO.RDB$DB_KEY <> :CHAVE_LINHA
              INTO :CHAVE, {B} AS CURSOR OUTRA DO
          BEGIN
            SUSPEND;
{ATUALIZACAO_OUTRA}          END
)SQL";

// Where no trigger changes what the update writes, every row holds the parameters as its
// columns take them: sent once, after the first update that has written them.
const char* const kGravados = R"SQL(      IF (CODIGO IS NOT NULL AND GRAVADOS_ENVIADOS = 0) THEN
      BEGIN
        TIPO = {GRAVADOS_TIPO}; {ATRIBUICOES}
        SUSPEND;
        GRAVADOS_ENVIADOS = 1;
      END
)SQL";

// Watched, a row with a code that finds its code's detail row written by this transaction
// is another row of a code the walk has written, and the block stops there. (A NULL code
// equals no row's: the detail row of the empty code it asks for says nothing of other
// rows.) The error is a division by zero: a block cannot raise one of its own.
const char* const kVigia = " AND (PRODUTODETALHE.RDB$RECORD_VERSION <> CURRENT_TRANSACTION"
                           " OR :LINHA.CODPROD IS NULL"
                           " OR RDB$SET_CONTEXT('USER_TRANSACTION', '{REPETIDO}', :N) / 0 = 0)";
const char* const kLimpaRepetido = "  RDB$SET_CONTEXT('USER_TRANSACTION', '{REPETIDO}', NULL);\n";

QString Preenche(const char* modelo, const QHash<QString, QString>& valores)
{
    return TSqlTemplate(QString::fromUtf8(modelo)).Fill(valores);
}

bool GravadosUmaVez(const TForma& forma)
{
    return forma.Valores && forma.AtualizaProdutos && !forma.DepoisPorLinha;
}

bool Procuradas(const TForma& forma)
{
    return forma.Linhas == TCorrecaoEmBloco::TLinhasDoCodigo::Procuradas;
}

bool Vigiadas(const TForma& forma)
{
    return forma.Linhas == TCorrecaoEmBloco::TLinhasDoCodigo::Vigiadas;
}

// The typed values: the detail insert's, then the product update's, each a "?" marker.
QString Entradas(const TForma& forma)
{
    if (!forma.Valores)
        return QString();
    const QString cs = CharsetName(forma.Charset);
    QStringList entradas;
    for (const TValorColuna& v : forma.Valores->Detalhe)
        entradas << QStringLiteral("V_") + QLatin1String(v.Coluna) + QLatin1Char(' ') + Declaracao(v, cs)
                        + QStringLiteral(" = ?");
    for (const TValorColuna& v : forma.Valores->Produto)
        entradas << QLatin1String(v.Coluna) + QLatin1Char(' ') + Declaracao(v, cs) + QStringLiteral(" = ?");
    return entradas.isEmpty() ? QString() : QLatin1Char('(') + entradas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The answer's columns, in TColuna's order.
QString Saidas(const TForma& forma)
{
    QStringList saidas{QStringLiteral("N INTEGER"), QStringLiteral("TIPO SMALLINT"),
                       QStringLiteral("CODIGO TYPE OF COLUMN PRODUTO.CODPROD"),
                       QStringLiteral("CHAVE CHAR(8) CHARACTER SET OCTETS"),
                       QStringLiteral("CHAVE_DETALHE CHAR(8) CHARACTER SET OCTETS")};
    const auto tipo = [](std::size_t i) {
        return QStringLiteral(" TYPE OF COLUMN PRODUTO.") + QLatin1String(ColunasImposto()[i].Coluna);
    };
    for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
        saidas << QStringLiteral("B") + QString::number(i + 1) + tipo(i);
    for (std::size_t i = 0; forma.DepoisPorLinha && i < ColunasImposto().size(); ++i)
        saidas << QStringLiteral("D") + QString::number(i + 1) + tipo(i);
    return saidas.join(QStringLiteral(", "));
}

QString Locais(const TForma& forma)
{
    QString locais;
    if (GravadosUmaVez(forma))
        locais += QStringLiteral("  DECLARE GRAVADOS_ENVIADOS SMALLINT = 0;\n");
    if (Procuradas(forma))
        locais += QStringLiteral("  DECLARE CHAVE_LINHA CHAR(8) CHARACTER SET OCTETS;\n");
    return locais;
}

QString Vigia(const TForma& forma)
{
    return Vigiadas(forma) ? Preenche(kVigia, {{QStringLiteral("REPETIDO"), QLatin1String(kRepetido)}}) : QString();
}

QString LimpaRepetido(const TForma& forma)
{
    return Vigiadas(forma) ? Preenche(kLimpaRepetido, {{QStringLiteral("REPETIDO"), QLatin1String(kRepetido)}})
                           : QString();
}

// The seven values of the walk's row before its writes, for its answer.
QString Antes()
{
    QString antes;
    for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
        antes += QStringLiteral("        B%1 = :LINHA.%2;\n").arg(i + 1).arg(QLatin1String(ColunasImposto()[i].Coluna));
    return antes;
}

// The product update, on the row just answered; where a trigger may change what it
// writes, it also gives back what the row then holds, for the next answer.
QString Atualizacao(const TForma& forma, const QString& cursor, const QString& recuo)
{
    if (!forma.AtualizaProdutos)
        return QString();
    const QString devolve = forma.DepoisPorLinha
                                ? QStringLiteral(" RETURNING ") + ListaColunasImposto(QStringLiteral("PRODUTO."))
                                      + QStringLiteral(" INTO ") + Sete(QStringLiteral(":D"))
                                : QString();
    return recuo + AtualizaColunasImposto(QStringLiteral("CURRENT OF ") + cursor + devolve) + QStringLiteral(";\n");
}

QString Outras(const TForma& forma)
{
    if (!Procuradas(forma))
        return QString();
    return Preenche(kOutras, {{QStringLiteral("COLUNAS"), ListaColunasImposto(QStringLiteral("PRODUTO."))},
                              {QStringLiteral("B"), Sete(QStringLiteral(":B"))},
                              {QStringLiteral("ATUALIZACAO_OUTRA"),
                               Atualizacao(forma, QStringLiteral("OUTRA"), QStringLiteral("            "))}});
}

QString Gravados(const TForma& forma)
{
    if (!GravadosUmaVez(forma))
        return QString();
    QStringList atribuicoes;
    for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
        atribuicoes << QStringLiteral("B%1 = :%2;").arg(i + 1).arg(QLatin1String(ColunasImposto()[i].Parametro));
    return Preenche(kGravados, {{QStringLiteral("GRAVADOS_TIPO"), QString::number(kValoresGravados)},
                                {QStringLiteral("ATRIBUICOES"), atribuicoes.join(QLatin1Char(' '))}});
}

// The detail row's columns and their values: the code as asked, then the typed values.
QString ColunasDetalhe(const TForma& forma)
{
    QStringList colunas{QStringLiteral("CODPROD")};
    for (const TValorColuna& v : forma.Valores->Detalhe)
        colunas << QLatin1String(v.Coluna);
    return colunas.join(QStringLiteral(" , "));
}

QString ValoresDetalhe(const TForma& forma)
{
    QStringList valores{QStringLiteral(":CD")};
    for (const TValorColuna& v : forma.Valores->Detalhe)
        valores << QStringLiteral(":V_") + QLatin1String(v.Coluna);
    return valores.join(QStringLiteral(", "));
}

QString Escrita(const TForma& forma)
{
    const QString semLinha = QString::number(kSemLinha);
    if (!forma.Valores)
        return Preenche(kEscritaSemValores, {{QStringLiteral("SEM_LINHA"), semLinha}});
    return Preenche(kEscrita, {{QStringLiteral("LINHA_PRODUTO"), QString::number(kLinhaProduto)},
                               {QStringLiteral("ANTES"), Antes()},
                               {QStringLiteral("ATUALIZACAO_LINHA"),
                                Atualizacao(forma, QStringLiteral("LINHA"), QStringLiteral("        "))},
                               {QStringLiteral("OUTRAS"), Outras(forma)},
                               {QStringLiteral("SEM_LINHA"), semLinha},
                               {QStringLiteral("COLUNAS_DETALHE"), ColunasDetalhe(forma)},
                               {QStringLiteral("VALORES_DETALHE"), ValoresDetalhe(forma)},
                               {QStringLiteral("GRAVADOS"), Gravados(forma)}});
}

}  // namespace

QString TCorrecaoEmBloco::Comando(const TFormaBloco& Forma)
{
    return Preenche(kBloco, {{QStringLiteral("ENTRADAS"), Entradas(Forma)},
                             {QStringLiteral("SAIDAS"), Saidas(Forma)},
                             {QStringLiteral("LOCAIS"), Locais(Forma)},
                             {QStringLiteral("CONTEXTO"), QLatin1String(kContexto)},
                             {QStringLiteral("CONTEXTO_ESCRITA"), QLatin1String(ContextoEscrita)},
                             {QStringLiteral("LIMPA_REPETIDO"), LimpaRepetido(Forma)},
                             {QStringLiteral("COLUNAS"), ListaColunasImposto(QStringLiteral("PRODUTO."))},
                             {QStringLiteral("VIGIA"), Vigia(Forma)},
                             {QStringLiteral("ESCRITA"), Escrita(Forma)},
                             {QStringLiteral("POR_ANDAMENTO"), QString::number(ProdutosPorAndamento)},
                             {QStringLiteral("ANDAMENTO"), QString::number(kAndamento)}});
}

void TCorrecaoEmBloco::Percorre(IAndamentoCorrecao& Andamento)
{
    try {
        const TCodigoProduto codigo = CodigoProduto(FParametros.Db);
        const bool atualiza = FParametros.Valores && FParametros.AtualizaProdutos;
        const TGatilhosCorrecao gatilhos = atualiza || !codigo.Unico ? GatilhosCorrecao(FParametros.Db)
                                                                     : TGatilhosCorrecao();
        const bool depoisPorLinha = atualiza && gatilhos.ProdutoNaAlteracao;
        if (codigo.Unico)
            Caminha(Andamento, TLinhasDoCodigo::Unica, depoisPorLinha, 0);
        else if (depoisPorLinha || gatilhos.DetalheNaInclusao || !codigo.ComoODetalhe)
            Caminha(Andamento, TLinhasDoCodigo::Procuradas, depoisPorLinha, 0);
        else
            CaminhaVigiando(Andamento);
    } catch (const std::exception&) {
        RelancaFalha(FCodigoDaFalha, FParametros.Db);
    }
}

void TCorrecaoEmBloco::CaminhaVigiando(IAndamentoCorrecao& Andamento)
{
    // An error leaves in place what the answers before it wrote: the savepoint takes back
    // all the watched walk wrote when the walk must start again.
    PontoDeVigia("SAVEPOINT %1");
    // A failure of the watched walk may not be the one the look-ups would have met first:
    // the update of another row of an earlier product's code. The walk with the look-ups
    // then goes as far as the product that failed, and no further, for its writes were
    // already tried.
    std::exception_ptr falha;
    try {
        if (Caminha(Andamento, TLinhasDoCodigo::Vigiadas, false, 0) == TFimCaminho::Completo) {
            PontoDeVigia("RELEASE SAVEPOINT %1 ONLY");
            return;
        }
    } catch (const EDatabaseError& e) {
        if (FProdutoDaFalha == 0 || e.Codes().empty() || TerminationRequested())
            throw;
        falha = std::current_exception();
    }
    const int limite = falha ? std::exchange(FProdutoDaFalha, 0) : 0;
    const QString codigoDaFalha = std::exchange(FCodigoDaFalha, QString());
    PontoDeVigia("ROLLBACK TO SAVEPOINT %1");
    if (FParametros.Corrigidos)
        FParametros.Corrigidos->Recomeca();
    Andamento.Recomeca(!falha);
    if (Caminha(Andamento, TLinhasDoCodigo::Procuradas, false, limite) == TFimCaminho::NoLimite) {
        FProdutoDaFalha = limite;
        FCodigoDaFalha = codigoDaFalha;
        std::rethrow_exception(falha);
    }
    PontoDeVigia("RELEASE SAVEPOINT %1 ONLY");
}

TCorrecaoEmBloco::TFimCaminho TCorrecaoEmBloco::Caminha(IAndamentoCorrecao& Andamento, TLinhasDoCodigo Linhas,
                                                        bool DepoisPorLinha, int Limite)
{
    TIBQuery bloco(&FParametros.Db);
    // The block's own ":NAME" variables are not parameters; its "?" markers are.
    bloco.SetParamCheck(false);
    bloco.SetUnidirectional(true);
    // The journal, the report and the progress of one answer overlap the server's walk.
    bloco.SetReadAhead(Limite == 0);
    TProdutoCorrigido produto;
    // A product's rows come one after the other; it is complete at the next one's.
    const auto conclui = [&]() {
        if (produto.Numero == 0)
            return;
        if (FParametros.Corrigidos)
            FParametros.Corrigidos->ProdutoCorrigido(produto);
        Andamento.Visto(produto.Numero);
        produto = TProdutoCorrigido();
    };
    // What the update leaves in a row, when the block sends it once rather than per row:
    // it comes after the first product that was written, which waits for it.
    decltype(TLinhaCorrigida::Depois) gravados;
    // Where each row is read back, the last row received waits for the next answer.
    bool aguardaDepois = false;
    try {
        const TFormaBloco forma{Linhas, DepoisPorLinha, FParametros.AtualizaProdutos, FParametros.Valores,
                                FParametros.Db.Charset()};
        bloco.SQL().SetText(Comando(forma));
        if (const TValoresCorrecao* valores = FParametros.Valores) {
            int posicao = 1;
            // The detail insert wrote literals, the product update binds its values as they are.
            for (const TValorColuna& v : valores->Detalhe)
                LigaValor(bloco.ParamByName(QString::number(posicao++)), v, true);
            for (const TValorColuna& v : valores->Produto)
                LigaValor(bloco.ParamByName(QString::number(posicao++)), v, false);
        }
        for (bloco.Open(); !bloco.Eof(); bloco.Next()) {
            const int numero = int(bloco.Fields(kN).AsInteger());
            const int tipo = int(bloco.Fields(kTipo).AsInteger());
            // A product's first answer comes before its writes.
            if (Limite > 0 && numero == Limite && (tipo == kLinhaProduto || tipo == kSemLinha)) {
                bloco.Close();
                return TFimCaminho::NoLimite;
            }
            if (aguardaDepois) {
                for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
                    produto.Linhas.back().Depois[i] = bloco.Fields(kDepois + int(i)).AsValue();
                aguardaDepois = false;
            }
            // Any row but a product's own comes after that product's detail insert: it
            // carries the key of the row inserted.
            if (produto.Numero != 0 && (numero != produto.Numero || tipo == kAndamento || tipo == kValoresGravados)
                && !bloco.Fields(kChaveDetalhe).IsNull())
                produto.ChaveDetalhe = bloco.Fields(kChaveDetalhe).AsBytes();
            if (tipo == kValoresGravados) {
                for (std::size_t i = 0; i < gravados.size(); ++i)
                    gravados[i] = bloco.Fields(kAntes + int(i)).AsValue();
                for (TLinhaCorrigida& linha : produto.Linhas)
                    linha.Depois = gravados;
                continue;
            }
            if (numero != produto.Numero)
                conclui();
            if (tipo == kAndamento) {
                Andamento.Visto(numero);
                continue;
            }
            if (!FParametros.Valores) {
                FProdutoDaFalha = numero;
                std::rethrow_exception(FParametros.ErroValores);
            }
            const bool primeira = produto.Numero == 0;
            produto.Numero = numero;
            produto.CodProd = bloco.Fields(kCodigo).AsString();
            // The block sends a product's first row just before it writes it.
            if (primeira)
                Andamento.Escrevendo(numero, produto.CodProd);
            if (tipo == kSemLinha)
                continue;
            TLinhaCorrigida linha;
            linha.Chave = bloco.Fields(kChave).AsBytes();
            linha.TemAntes = true;
            linha.TemDepois = true;
            for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
                linha.Antes[i] = bloco.Fields(kAntes + int(i)).AsValue();
            // Not updated, a row keeps what it had.
            if (!DepoisPorLinha)
                linha.Depois = FParametros.AtualizaProdutos ? gravados : linha.Antes;
            aguardaDepois = DepoisPorLinha;
            produto.Linhas.push_back(std::move(linha));
        }
        conclui();
        return TFimCaminho::Completo;
    } catch (const std::exception&) {
        bloco.Close();
        if (Linhas == TLinhasDoCodigo::Vigiadas && ParouNoCodigoRepetido())
            return TFimCaminho::CodigoRepetido;
        MarcaFalha(produto);
        throw;
    }
}

void TCorrecaoEmBloco::PontoDeVigia(const char* Comando)
{
    TIBQuery q(&FParametros.Db);
    q.SQL().SetText(QString::fromLatin1(Comando).arg(QLatin1String(kPontoVigia)));
    q.ExecSQL();
}

std::optional<int> TCorrecaoEmBloco::Contexto(const char* Nome)
{
    TIBQuery q(&FParametros.Db);
    q.SQL().SetText(
        QStringLiteral("SELECT RDB$GET_CONTEXT('USER_TRANSACTION', '%1') FROM RDB$DATABASE").arg(QLatin1String(Nome)));
    q.Open();
    if (q.Fields(0).IsNull())
        return std::nullopt;
    return int(q.Fields(0).AsInteger());
}

bool TCorrecaoEmBloco::ParouNoCodigoRepetido()
{
    try {
        return Contexto(kRepetido).has_value();
    } catch (const std::exception&) {
        // The connection is gone: the error itself is what the user must see.
        return false;
    }
}

void TCorrecaoEmBloco::MarcaFalha(const TProdutoCorrigido& Pendente)
{
    if (FProdutoDaFalha > 0)
        return;
    try {
        if (const std::optional<int> numero = Contexto(kContexto)) {
            FProdutoDaFalha = *numero;
            return;
        }
    } catch (const std::exception&) {
        // The connection is gone: the error itself is what the user must see.
        return;
    }
    // Otherwise a write failed: those of the product answered last, which no later answer
    // completed.
    FProdutoDaFalha = Pendente.Numero;
    FCodigoDaFalha = Pendente.CodProd;
}
