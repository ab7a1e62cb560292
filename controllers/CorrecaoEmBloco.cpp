#include "controllers/CorrecaoEmBloco.h"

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
    kN, kTipo, kCodigo, kChave, kChaveDetalhe, kAntes,
    kDepois = kAntes + int(std::tuple_size_v<decltype(TLinhaCorrigida::Antes)>)
};
enum TTipoLinha {
    kAndamento = 0,      // only how far the walk has got
    kLinhaProduto = 1,   // one PRODUTO row of a corrected product, sent just before it is written
    kSemLinha = 2,       // a corrected product that has no PRODUTO row by its code
    kValoresGravados = 3,   // what the update writes in every row, in the "before" columns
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

} // namespace

bool TCorrecaoEmBloco::Suportado(const TIBDatabase& Db)
{
    return Db.ServerVersion().AtLeast(3, 0);
}

QString TCorrecaoEmBloco::Comando(TLinhasDoCodigo Linhas, bool DepoisPorLinha) const
{
    const QString cs = CharsetName(FParametros.Db.Charset());
    const TValoresCorrecao* valores = FParametros.Valores;
    QStringList entradas;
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
    QStringList saidas{QStringLiteral("N INTEGER"), QStringLiteral("TIPO SMALLINT"),
                       QStringLiteral("CODIGO TYPE OF COLUMN PRODUTO.CODPROD"),
                       QStringLiteral("CHAVE CHAR(8) CHARACTER SET OCTETS"),
                       QStringLiteral("CHAVE_DETALHE CHAR(8) CHARACTER SET OCTETS")};
    QStringList locais;
    const QString colunas = FListaColunasImposto(QStringLiteral("PRODUTO."));
    const auto tipo = [](std::size_t i) {
        return QStringLiteral(" TYPE OF COLUMN PRODUTO.") + QLatin1String(ColunasImposto()[i].Coluna);
    };
    for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
        saidas << QStringLiteral("B") + QString::number(i + 1) + tipo(i);
    for (std::size_t i = 0; DepoisPorLinha && i < ColunasImposto().size(); ++i)
        saidas << QStringLiteral("D") + QString::number(i + 1) + tipo(i);
    const bool gravadosUmaVez = valores && FParametros.AtualizaProdutos && !DepoisPorLinha;
    if (gravadosUmaVez)
        locais << QStringLiteral("  DECLARE GRAVADOS_ENVIADOS SMALLINT = 0;\n");

    const bool procuradas = Linhas == TLinhasDoCodigo::Procuradas;
    if (procuradas)
        locais << QStringLiteral("  DECLARE CHAVE_LINHA CHAR(8) CHARACTER SET OCTETS;\n");

    // A product without its detail row: each of its PRODUTO rows goes out just before it is
    // written, with its values as read (and, where a trigger may change them, the previous
    // row's as the update left them); a product without rows says so. Its detail row comes
    // last, and its key goes out in whichever row is sent next. A write that fails so
    // comes after the answer that names its product.
    QString escrita;
    if (!valores) {
        // Nothing converted: only find the first product that would have needed the values.
        escrita = QStringLiteral("      TIPO = {SEM_LINHA};\n      SUSPEND;\n      EXIT;\n");
    } else {
        // The walk's own row is the product's first one (none for a NULL code, which equals
        // nothing), read and written through the walk's cursor. Where the code may repeat,
        // the others are looked for by the code once a probe has found any: a FOR SELECT
        // after the run's first write opens a savepoint, which Firebird 4 keeps until the
        // end.
        escrita = QStringLiteral(
            "      TIPO = {LINHA_PRODUTO};\n"
            "      IF (CODIGO IS NOT NULL) THEN\n"
            "      BEGIN\n"
            "        CHAVE = :LINHA.CHAVE_PRODUTO;\n"
            "{ANTES}"
            "        SUSPEND;\n"
            "{ATUALIZACAO_LINHA}"
            "{OUTRAS}"
            "      END\n"
            "      ELSE\n"
            "      BEGIN\n"
            "        TIPO = {SEM_LINHA};\n"
            "        SUSPEND;\n"
            "      END\n"
            "      INSERT INTO PRODUTODETALHE ( {COLUNAS_DETALHE} ) VALUES ( {VALORES_DETALHE} )"
            " RETURNING RDB$DB_KEY INTO :CHAVE_DETALHE;\n"
            "{GRAVADOS}");
        QString antes;
        for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
            antes += QStringLiteral("        B%1 = :LINHA.%2;\n").arg(i + 1).arg(QLatin1String(ColunasImposto()[i].Coluna));
        escrita.replace(QStringLiteral("{ANTES}"), antes)
            .replace(QStringLiteral("{OUTRAS}"),
                     !procuradas ? QString()
                                 : QStringLiteral("        CHAVE_LINHA = CHAVE;\n"
                                                  "        IF (EXISTS (SELECT 1 FROM PRODUTO WHERE PRODUTO.CODPROD = :CODIGO "
                                                  "AND PRODUTO.RDB$DB_KEY <> :CHAVE_LINHA)) THEN\n"
                                                  "          FOR SELECT PRODUTO.RDB$DB_KEY AS CHAVE_PRODUTO, {COLUNAS} "
                                                  "FROM PRODUTO\n"
                                                  "              WHERE PRODUTO.CODPROD = :CODIGO "
                                                  "AND PRODUTO.RDB$DB_KEY <> :CHAVE_LINHA\n"
                                                  "              INTO :CHAVE, {B} AS CURSOR OUTRA DO\n"
                                                  "          BEGIN\n"
                                                  "            SUSPEND;\n"
                                                  "{ATUALIZACAO_OUTRA}"
                                                  "          END\n"));
        // The product update, on the row just answered; where a trigger may change what it
        // writes, it also gives back what the row then holds, for the next answer.
        const auto atualizacao = [&](const QString& cursor, const QString& recuo) {
            if (!FParametros.AtualizaProdutos)
                return QString();
            return recuo
                   + FAtualizaColunasImposto(QStringLiteral("CURRENT OF ") + cursor
                                             + (DepoisPorLinha ? QStringLiteral(" RETURNING ") + colunas
                                                                     + QStringLiteral(" INTO ") + Sete(QStringLiteral(":D"))
                                                               : QString()))
                   + QStringLiteral(";\n");
        };
        // Otherwise every row holds what the update wrote, the parameters as its columns
        // take them: sent once, after the first update that has written them.
        QString gravados;
        if (gravadosUmaVez) {
            QStringList atribuicoes;
            for (std::size_t i = 0; i < ColunasImposto().size(); ++i)
                atribuicoes << QStringLiteral("B%1 = :%2;").arg(i + 1).arg(QLatin1String(ColunasImposto()[i].Parametro));
            gravados = QStringLiteral("      IF (CODIGO IS NOT NULL AND GRAVADOS_ENVIADOS = 0) THEN\n"
                                      "      BEGIN\n"
                                      "        TIPO = {GRAVADOS_TIPO}; ")
                       + atribuicoes.join(QLatin1Char(' '))
                       + QStringLiteral("\n        SUSPEND;\n        GRAVADOS_ENVIADOS = 1;\n      END\n");
        }
        escrita.replace(QStringLiteral("{ATUALIZACAO_LINHA}"), atualizacao(QStringLiteral("LINHA"), QStringLiteral("        ")))
            .replace(QStringLiteral("{ATUALIZACAO_OUTRA}"), atualizacao(QStringLiteral("OUTRA"), QStringLiteral("            ")))
            .replace(QStringLiteral("{GRAVADOS}"), gravados)
            .replace(QStringLiteral("{B}"), Sete(QStringLiteral(":B")))
            .replace(QStringLiteral("{COLUNAS_DETALHE}"), colunasDetalhe.join(QStringLiteral(" , ")))
            .replace(QStringLiteral("{VALORES_DETALHE}"), valoresDetalhe.join(QStringLiteral(", ")))
            .replace(QStringLiteral("{LINHA_PRODUTO}"), QString::number(kLinhaProduto))
            .replace(QStringLiteral("{GRAVADOS_TIPO}"), QString::number(kValoresGravados));
    }

    // The walk reads each product through its cursor's variables, which read a column
    // only when asked. Only the product's question is under an error handler, which keeps
    // the product's number: a handler around a write would put the write under a
    // savepoint of its own.
    QString sql = QStringLiteral(
        "EXECUTE BLOCK {ENTRADAS}\n"
        "RETURNS ({SAIDAS})\n"
        "AS\n"
        "  DECLARE CD TYPE OF COLUMN PRODUTODETALHE.CODPROD;\n"
        "  DECLARE FALTA SMALLINT;\n"
        "{LOCAIS}"
        "BEGIN\n"
        "  N = 0;\n"
        "  RDB$SET_CONTEXT('USER_TRANSACTION', '{CONTEXTO}', NULL);\n"
        "{LIMPA_REPETIDO}"
        "  FOR SELECT PRODUTO.CODPROD, PRODUTO.RDB$DB_KEY AS CHAVE_PRODUTO, {COLUNAS} FROM PRODUTO\n"
        "      AS CURSOR LINHA DO\n"
        "  BEGIN\n"
        "    N = N + 1;\n"
        "    BEGIN\n"
        // The code as the walk reads it, NULL as empty text, for the question and the row.
        "      IF (:LINHA.CODPROD IS NULL) THEN CD = ''; ELSE CD = :LINHA.CODPROD;\n"
        "      IF (EXISTS (SELECT 1 FROM PRODUTODETALHE WHERE PRODUTODETALHE.CODPROD = :CD{VIGIA})) THEN FALTA = 0;"
        " ELSE FALTA = 1;\n"
        "      WHEN ANY DO\n"
        "      BEGIN\n"
        "        RDB$SET_CONTEXT('USER_TRANSACTION', '{CONTEXTO}', N);\n"
        "        EXCEPTION;\n"
        "      END\n"
        "    END\n"
        "    IF (FALTA = 1) THEN\n"
        "    BEGIN\n"
        "      CODIGO = :LINHA.CODPROD;\n"
        "{ESCRITA}"
        "    END\n"
        "    ELSE IF (MOD(N, {POR_ANDAMENTO}) = 0) THEN\n"
        "    BEGIN\n"
        "      TIPO = {ANDAMENTO};\n"
        "      SUSPEND;\n"
        "    END\n"
        "  END\n"
        "  TIPO = {ANDAMENTO};\n"
        "  SUSPEND;\n"
        "END");
    // Watched, a row with a code that finds its code's detail row written by this
    // transaction is another row of a code the walk has written, and the block stops there.
    // (A NULL code equals no row's: the detail row of the empty code it asks for says
    // nothing of other rows.) The error is a division by zero: a block cannot raise one of
    // its own.
    const bool vigiadas = Linhas == TLinhasDoCodigo::Vigiadas;
    sql.replace(QStringLiteral("{VIGIA}"),
                vigiadas ? QStringLiteral(" AND (PRODUTODETALHE.RDB$RECORD_VERSION <> CURRENT_TRANSACTION"
                                          " OR :LINHA.CODPROD IS NULL"
                                          " OR RDB$SET_CONTEXT('USER_TRANSACTION', '{REPETIDO}', :N) / 0 = 0)")
                         : QString())
        .replace(QStringLiteral("{LIMPA_REPETIDO}"),
                 vigiadas ? QStringLiteral("  RDB$SET_CONTEXT('USER_TRANSACTION', '{REPETIDO}', NULL);\n") : QString())
        .replace(QStringLiteral("{REPETIDO}"), QLatin1String(kRepetido));
    return sql.replace(QStringLiteral("{ENTRADAS}"),
                 entradas.isEmpty() ? QString() : QLatin1Char('(') + entradas.join(QStringLiteral(", ")) + QLatin1Char(')'))
        .replace(QStringLiteral("{SAIDAS}"), saidas.join(QStringLiteral(", ")))
        .replace(QStringLiteral("{LOCAIS}"), locais.join(QString()))
        .replace(QStringLiteral("{ESCRITA}"), escrita)
        .replace(QStringLiteral("{COLUNAS}"), colunas)
        .replace(QStringLiteral("{SEM_LINHA}"), QString::number(kSemLinha))
        .replace(QStringLiteral("{ANDAMENTO}"), QString::number(kAndamento))
        .replace(QStringLiteral("{POR_ANDAMENTO}"), QString::number(ProdutosPorAndamento))
        .replace(QStringLiteral("{CONTEXTO}"), QLatin1String(kContexto));
}

void TCorrecaoEmBloco::Percorre(IAndamentoCorrecao& Andamento)
{
    try {
        const TCodigoProduto codigo = FCodigoProduto(FParametros.Db);
        const bool atualiza = FParametros.Valores && FParametros.AtualizaProdutos;
        const TGatilhosCorrecao gatilhos =
            atualiza || !codigo.Unico ? FGatilhosCorrecao(FParametros.Db) : TGatilhosCorrecao();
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
        bloco.SQL().SetText(Comando(Linhas, DepoisPorLinha));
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
            produto.Numero = numero;
            produto.CodProd = bloco.Fields(kCodigo).AsString();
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
    q.SQL().SetText(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_TRANSACTION', '%1') FROM RDB$DATABASE")
                        .arg(QLatin1String(Nome)));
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
