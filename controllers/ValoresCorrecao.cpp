/*
 * Turns the text parameter list into typed values that serve a whole run. FValoresCorrecao fills a
 * record with an empty product code, reads its columns back as typed values and clears it;
 * LigaValor later binds such a value to a statement parameter. Conversion errors pass uncaught to
 * the caller.
 */
#include "controllers/ValoresCorrecao.h"

#include "controllers/ColunasImposto.h"
#include "db/IBQuery.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/NumberText.h"
#include "runtime/StringList.h"
#include "runtime/TextUtils.h"

namespace {

// Trim only decides whether the value is blank, which gives 0.0; any other text goes to StrToFloat
// with its surrounding spaces still on it.
double Numero(const TStringList& params, const char* key)
{
    const QString value = params.Values(QLatin1String(key));
    return Trim(value).isEmpty() ? 0.0 : StrToFloat(value);
}

int Inteiro(const TStringList& params, const char* key)
{
    const QString value = params.Values(QLatin1String(key));
    return Trim(value).isEmpty() ? 0 : StrToInt(value);
}

QString Texto(const TStringList& params, const char* key)
{
    return params.Values(QLatin1String(key));
}

}  // namespace

void PreencheDetalhe(TConverteProdutoDetalhe& Detalhe, const TStringList& MParams, const QString& CodProd)
{
    Detalhe.SetCODPROD(CodProd);
    Detalhe.SetCODCSOSN(Texto(MParams, "CODCSOSN"));
    Detalhe.SetCOFINSENT_CST(Texto(MParams, "CSTCOFINSENT"));
    Detalhe.SetCOFINS_CST(Texto(MParams, "CSTCOFINS"));
    Detalhe.SetPISENT_CST(Texto(MParams, "CSTPISENT"));
    Detalhe.SetPIS_CST(Texto(MParams, "CSTPIS"));
    // Conversions start here, and their order decides which error is reported: if ALIQPIS and
    // STPIS are both invalid, ALIQPIS is the one named.
    Detalhe.SetALIQPISENT(Numero(MParams, "ALIQPISENT"));
    Detalhe.SetALIQPIS(Numero(MParams, "ALIQPIS"));
    Detalhe.SetALIQCOFINSENT(Numero(MParams, "ALIQCOFINSENT"));
    Detalhe.SetALIQCOFINS(Numero(MParams, "ALIQCOFINS"));
    Detalhe.SetCOFINSENT_ST(Inteiro(MParams, "STCOFINSENT"));
    Detalhe.SetCOFINS_ST(Inteiro(MParams, "STCOFINS"));
    Detalhe.SetPISENT_ST(Inteiro(MParams, "STPISENT"));
    Detalhe.SetPIS_ST(Inteiro(MParams, "STPIS"));
}

void PreencheProduto(TConverteProduto& Produto, const TStringList& MParams, const QString& CodProd)
{
    Produto.SetCodProd(CodProd);
    Produto.SetCodTribut00(Texto(MParams, "CST"));
    Produto.SetAliqIcmsReg00(Numero(MParams, "ALIQICMS"));
    Produto.SetBaseicmsReg00(Numero(MParams, "BASEICMS"));
    Produto.SetAliqIcmsPdv(Numero(MParams, "ALIQECF"));
    Produto.SetSubsTrib(Texto(MParams, "SUBSTRIB"));
    Produto.SetLucroSubStrib(Numero(MParams, "LUCROST"));
    Produto.SetAliqIss(Numero(MParams, "ALIQISS"));
}

void LigaValor(TParam& Param, const TValorColuna& Valor, bool ComoLiteral)
{
    switch (Valor.Tipo) {
    case TValorColuna::TTipo::Texto:
        Param.SetAsString(Valor.Texto);
        break;
    case TValorColuna::TTipo::Inteiro:
        Param.SetAsInteger(Valor.Inteiro);
        break;
    case TValorColuna::TTipo::Numero:
        // ComoLiteral matters for this kind alone; texts and integers bind the same way for the
        // insert and the update.
        Param.SetAsFloat(ComoLiteral ? Valor.NumeroDoLiteral() : Valor.Numero);
        break;
    }
}

TValoresCorrecao FValoresCorrecao(const TStringList& MParams, bool pAtualizaProdutos,
                                  TConverteProdutoDetalhe& Detalhe, TConverteProduto& Produto)
{
    TValoresCorrecao valores;
    // The detail values convert before the product's, so an invalid ALIQPIS is reported ahead of
    // an invalid ALIQICMS.
    PreencheDetalhe(Detalhe, MParams, QString());
    const std::vector<TValorColuna> colunas = Detalhe.Colunas();
    Detalhe.LimpaVariavel();
    // The first column is CODPROD, which differs per product and was filled with an empty text
    // here, so it is dropped; the others keep their order.
    valores.Detalhe.assign(colunas.begin() + 1, colunas.end());
    // Without the update the product's parameters are not converted at all, so an invalid ALIQICMS
    // then raises nothing.
    if (pAtualizaProdutos) {
        PreencheProduto(Produto, MParams, QString());
        for (const TColunaImposto& coluna : ColunasImposto())
            valores.Produto.push_back(coluna.Valor(coluna.Parametro, Produto));
        Produto.LimpaVariavel();
    }
    return valores;
}
