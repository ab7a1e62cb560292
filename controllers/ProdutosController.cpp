#include "controllers/ProdutosController.h"

#include <QElapsedTimer>

#include "controllers/CodigosComDetalhe.h"
#include "controllers/LoteCorrecao.h"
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

// Lets the window repaint and react a few dozen times a second, however fast the
// products go by, so that painting never becomes the cost of the run.
class TPintura {
public:
    TPintura() { FRelogio.start(); }
    void Talvez()
    {
        if (FPrimeira || FRelogio.elapsed() >= 30) {
            MessagePump().ProcessMessages();
            FRelogio.restart();
            FPrimeira = false;
        }
    }

private:
    QElapsedTimer FRelogio;
    bool FPrimeira = true;
};

} // namespace

TIBQuery& TProdutosController::FBuscaProdutos(TIBQuery& qryBusca)
{
    qryBusca.SQL().Clear();
    qryBusca.SQL().Add(QStringLiteral(" SELECT PRODUTO.CODPROD FROM PRODUTO "));
    qryBusca.Open();
    return qryBusca;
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

    TCodigosComDetalhe comDetalhe(DbDestino);
    TLoteCorrecao lote(DbDestino, pAtualizaProdutos, FRetornaQueryAtualizaProdutos());
    TPintura pintura;
    const TField codigo = qryBusca.FieldByName(QStringLiteral("CODPROD"));
    const QString total = QStringLiteral(" de ") + QString::number(Barra.Max());

    while (!qryBusca.Eof()) {
        lblInfo.SetCaption(QStringLiteral("Corrigindo Produtos - Registro ") + QString::number(contador) + total);
        pintura.Talvez();

        if (!comDetalhe.TemOuMarca(codigo.AsString())) {
            try {
                detalhe.SetCODPROD(codigo.AsString());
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
                }
            } catch (const std::exception&) {
                // Writes of earlier products come first: their error, if any, is the one to report.
                lote.Envia();
                throw;
            }
            lote.Adiciona(detalhe, produto);
        }

        ++contador;
        qryBusca.Next();
        Barra.SetPosition(Barra.Position() + 1);
    }
    lote.Envia();

    lblInfo.SetCaption(QString());
    Barra.SetPosition(0);
    Barra.SetMax(0);
}
