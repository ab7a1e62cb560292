/*
 * Holds one ProdutoDetalhe row in fields and writes it to the table as an insert or an update.
 * Both statements take their columns and literals from Colunas, so they cover the same fields.
 * Each write ends by clearing the record, so the fields have to be filled again before the next
 * one.
 */
#include "records/ProdutoDetalhe.h"

#include "db/IBQuery.h"
#include "runtime/FormatSettings.h"
#include "runtime/SqlLiterals.h"

TConverteProdutoDetalhe::TConverteProdutoDetalhe(TIBDatabase& cBanco) : TConversao(cBanco)
{
    FormatSettings().ShortDatePattern = QStringLiteral("dd/mm/yyyy");
    // Starts the record in the same state that a finished write leaves it in.
    LimpaVariavel();
}

TConverteProdutoDetalhe::~TConverteProdutoDetalhe() = default;

// A field added to Colunas must be reset here too, or one product's value would carry over into
// the next product's row.
void TConverteProdutoDetalhe::LimpaVariavel()
{
    FCODPROD.clear();
    FCONTROLERECEITUARIO.clear();
    FCODIGOATIVIDADE.clear();
    FCODIGOLISTASERVICO.clear();
    FESPELHOMERCSERV.clear();
    FIMPORTADOPORTOSEGURO.clear();
    FCODPROMOCAO = 0;
    FALIQPIS = 0;
    FPIS_CST.clear();
    FPISENT_CST.clear();
    FPIS_ST = 0;
    FPISENT_ST = 0;
    FALIQCOFINS = 0;
    FCOFINS_CST.clear();
    FCOFINSENT_CST.clear();
    FCOFINS_ST = 0;
    FCOFINSENT_ST = 0;
    FCODCSOSN.clear();
    FPRECOMAXVENDA = 0;
    FPONTOBONUS = 0;
    FALIQPISENT = 0;
    FALIQCOFINSENT = 0;
}

// CODPROD must stay first, because AtualizaProdutoDetalhe skips the first element as the key. The
// order of the others is free.
std::vector<TValorColuna> TConverteProdutoDetalhe::Colunas() const
{
    using V = TValorColuna;
    return {
        V::DeTexto("CODPROD", FCODPROD),
        V::DeTexto("CONTROLERECEITUARIO", FCONTROLERECEITUARIO),
        V::DeTexto("CODIGOATIVIDADE", FCODIGOATIVIDADE),
        V::DeTexto("CODIGOLISTASERVICO", FCODIGOLISTASERVICO),
        V::DeTexto("ESPELHOMERCSERV", FESPELHOMERCSERV),
        V::DeTexto("IMPORTADOPORTOSEGURO", FIMPORTADOPORTOSEGURO),
        V::DeInteiro("CODPROMOCAO", FCODPROMOCAO),
        V::DeNumero("ALIQPIS", FALIQPIS),
        V::DeTexto("PIS_CST", FPIS_CST),
        V::DeTexto("PISENT_CST", FPISENT_CST),
        V::DeInteiro("PIS_ST", FPIS_ST),
        V::DeInteiro("PISENT_ST", FPISENT_ST),
        V::DeNumero("ALIQCOFINS", FALIQCOFINS),
        V::DeNumero("ALIQPISENT", FALIQPISENT),
        V::DeNumero("ALIQCOFINSENT", FALIQCOFINSENT),
        V::DeTexto("COFINS_CST", FCOFINS_CST),
        V::DeTexto("COFINSENT_CST", FCOFINSENT_CST),
        V::DeInteiro("COFINS_ST", FCOFINS_ST),
        V::DeInteiro("COFINSENT_ST", FCOFINSENT_ST),
        V::DeTexto("CODCSOSN", FCODCSOSN),
        V::DeNumero("PRECOMAXVENDA", FPRECOMAXVENDA),
        V::DeInteiro("PONTOBONUS", FPONTOBONUS),
    };
}

bool TConverteProdutoDetalhe::ExecutaSql()
{
    QStringList columns;
    QStringList values;
    // Names and literals are collected in the same pass, so the nth value belongs to the nth
    // column.
    for (const TValorColuna& c : Colunas()) {
        columns << QLatin1String(c.Coluna);
        values << c.Literal();
    }
    QDestino->SQL().SetText(QStringLiteral(" Insert Into ProdutoDetalhe ( ") + columns.join(QStringLiteral(" , "))
                            + QStringLiteral(" ) Values (") + values.join(QStringLiteral(", ")) + QStringLiteral(") "));
    QDestino->ExecSQL();
    // Not reached if ExecSQL throws; the fields then keep their values.
    LimpaVariavel();
    return true;
}

// Assigns all 21 columns besides the key, so a field left unset overwrites the stored value with
// empty text or zero.
bool TConverteProdutoDetalhe::AtualizaProdutoDetalhe()
{
    QStringList assignments;
    // The list is kept in a variable because both iterators of the loop must come from the same
    // vector, and each call of Colunas builds a new one.
    const std::vector<TValorColuna> colunas = Colunas();
    for (auto c = colunas.begin() + 1; c != colunas.end(); ++c)
        assignments << QStringLiteral("ProdutoDetalhe.") + QLatin1String(c->Coluna) + QStringLiteral(" = ")
                           + c->Literal();
    QDestino->SQL().SetText(QStringLiteral(" Update ProdutoDetalhe SET ") + assignments.join(QStringLiteral(", "))
                            + QStringLiteral(" Where ProdutoDetalhe.CODPROD = ") + QuotedStr(FCODPROD));
    QDestino->ExecSQL();
    LimpaVariavel();
    return true;
}

void TConverteProdutoDetalhe::LimpaTabela()
{
    ApagaTabela(QStringLiteral("PRODUTODETALHE"));
}
