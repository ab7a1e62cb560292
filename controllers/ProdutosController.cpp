#include "controllers/ProdutosController.h"

#include "db/IBQuery.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/Conversions.h"
#include "runtime/StringList.h"
#include "runtime/TextUtils.h"
#include "runtime/Ui.h"

namespace {

// An empty (or blank) value counts as 0; anything else must convert as typed.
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

QString Linha(const char* text)
{
    return (QLatin1Char(' ') + QLatin1String(text)).leftJustified(40, QLatin1Char(' '));
}

} // namespace

TIBQuery& TProdutosController::FBuscaProdutos(TIBQuery& qryBusca)
{
    qryBusca.SQL().Clear();
    qryBusca.SQL().Add(QStringLiteral(" SELECT PRODUTO.CODPROD FROM PRODUTO "));
    qryBusca.Open();
    return qryBusca;
}

bool TProdutosController::FBuscaDadosProdutoDetalhe(TIBDatabase& pBDDestino, const QString& pCodProd)
{
    TIBQuery qry(&pBDDestino);
    for (const char* line : {"SELECT", "PRODUTODETALHE.CODPROD", "", "FROM", "PRODUTODETALHE", "", "WHERE",
                             "PRODUTODETALHE.CODPROD = :PCODPROD"})
        qry.SQL().Add(Linha(line));
    qry.ParamByName(QStringLiteral("PCODPROD")).SetAsString(pCodProd);
    qry.Open();
    return !qry.Eof();
}

QString TProdutosController::FRetornaQueryAtualizaProdutos() const
{
    return QStringLiteral(
        "UPDATE PRODUTO SET "
        "PRODUTO.CODTRIBUT00 = :PCODTRIBUT00, "
        "PRODUTO.SUBSTRIB = :PSUBSTRIB, "
        "PRODUTO.LUCROSUBSTRIB = :PLUCROSUBSTRIB, "
        "PRODUTO.ALIQICMSREG00 = :PALIQICMS, "
        "PRODUTO.BASEICMSREG00 = :PBASEICMS, "
        "PRODUTO.ALIQICMSPDV = :PALIQPDV, "
        "PRODUTO.ALIQISS = :PALIQISS "
        "WHERE PRODUTO.CODPROD = :PCODPROD");
}

void TProdutosController::PGravaDadosProdutos(TIBDatabase& pBDDestino, const TConverteProduto& pConverteProduto)
{
    TIBQuery qry(&pBDDestino);
    qry.SQL().SetText(FRetornaQueryAtualizaProdutos());
    qry.ParamByName(QStringLiteral("PCODPROD")).SetAsString(pConverteProduto.CodProd());
    qry.ParamByName(QStringLiteral("PCODTRIBUT00")).SetAsString(pConverteProduto.CodTribut00());
    qry.ParamByName(QStringLiteral("PSUBSTRIB")).SetAsString(pConverteProduto.SubsTrib());
    qry.ParamByName(QStringLiteral("PLUCROSUBSTRIB")).SetAsFloat(pConverteProduto.LucroSubStrib());
    qry.ParamByName(QStringLiteral("PALIQICMS")).SetAsFloat(pConverteProduto.AliqIcmsReg00());
    qry.ParamByName(QStringLiteral("PBASEICMS")).SetAsFloat(pConverteProduto.BaseIcmsReg00());
    qry.ParamByName(QStringLiteral("PALIQPDV")).SetAsFloat(pConverteProduto.AliqIcmsPdv());
    qry.ParamByName(QStringLiteral("PALIQISS")).SetAsFloat(pConverteProduto.AliqIss());
    qry.ExecSQL();
}

void TProdutosController::PreencheDadosProdutos(const TStringList& MParams, bool pAtualizaProdutos,
                                                TIBDatabase& DbDestino, IGauge& Barra, ILabel& lblInfo)
{
    TConverteProduto produto(DbDestino);
    TConverteProdutoDetalhe detalhe(DbDestino);
    TIBQuery qryBusca(&DbDestino);
    int contador = 1;

    FBuscaProdutos(qryBusca);
    qryBusca.Last();
    Barra.SetMax(qryBusca.RecordCount());
    qryBusca.First();

    while (!qryBusca.Eof()) {
        lblInfo.SetCaption(QStringLiteral("Corrigindo Produtos - Registro ") + QString::number(contador) +
                           QStringLiteral(" de ") + QString::number(Barra.Max()));
        MessagePump().ProcessMessages();

        if (!FBuscaDadosProdutoDetalhe(DbDestino, qryBusca.FieldByName(QStringLiteral("CODPROD")).AsString())) {
            detalhe.SetCODPROD(qryBusca.FieldByName(QStringLiteral("CODPROD")).AsString());
            detalhe.SetCODCSOSN(Texto(MParams, "CODCSOSN"));
            detalhe.SetCOFINSENT_CST(Texto(MParams, "CSTCOFINSENT"));
            detalhe.SetCOFINS_CST(Texto(MParams, "CSTCOFINS"));
            detalhe.SetPISENT_CST(Texto(MParams, "CSTPISENT"));
            detalhe.SetPIS_CST(Texto(MParams, "CSTPIS"));
            detalhe.SetALIQPISENT(Numero(MParams, "ALIQPISENT"));
            detalhe.SetALIQPIS(Numero(MParams, "ALIQPIS"));
            detalhe.SetALIQCOFINSENT(Numero(MParams, "ALIQCOFINSENT"));
            detalhe.SetALIQCOFINS(Numero(MParams, "ALIQCOFINS"));
            detalhe.SetCOFINSENT_ST(Inteiro(MParams, "STCOFINSENT"));
            detalhe.SetCOFINS_ST(Inteiro(MParams, "STCOFINS"));
            detalhe.SetPISENT_ST(Inteiro(MParams, "STPISENT"));
            detalhe.SetPIS_ST(Inteiro(MParams, "STPIS"));

            if (pAtualizaProdutos) {
                produto.SetCodProd(detalhe.CodProd());
                produto.SetCodTribut00(Texto(MParams, "CST"));
                produto.SetAliqIcmsReg00(Numero(MParams, "ALIQICMS"));
                produto.SetBaseicmsReg00(Numero(MParams, "BASEICMS"));
                produto.SetAliqIcmsPdv(Numero(MParams, "ALIQECF"));
                produto.SetSubsTrib(Texto(MParams, "SUBSTRIB"));
                produto.SetLucroSubStrib(Numero(MParams, "LUCROST"));
                produto.SetAliqIss(Numero(MParams, "ALIQISS"));
                PGravaDadosProdutos(DbDestino, produto);
            }

            detalhe.ExecutaSql();
        }

        ++contador;
        qryBusca.Next();
        Barra.SetPosition(Barra.Position() + 1);
    }

    lblInfo.SetCaption(QString());
    Barra.SetPosition(0);
    Barra.SetMax(0);
}
