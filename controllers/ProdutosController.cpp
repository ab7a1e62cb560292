#include "controllers/ProdutosController.h"

#include <QElapsedTimer>
#include <optional>

#include "controllers/CodigosComDetalhe.h"
#include "controllers/LoteCorrecao.h"
#include "db/IBQuery.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/Conversions.h"
#include "runtime/StringList.h"
#include "runtime/Termination.h"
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

// The typed values, converted in the order of the conversion table: the first invalid one
// is the one reported. The product's only when its row is to be updated.
struct TValoresDigitados {
    QString CodCSOSN, CSTCofinsEnt, CSTCofins, CSTPisEnt, CSTPis;
    double AliqPisEnt, AliqPis, AliqCofinsEnt, AliqCofins;
    int STCofinsEnt, STCofins, STPisEnt, STPis;
    QString CST, SubsTrib;
    double AliqICMS = 0, BaseICMS = 0, AliqECF = 0, LucroST = 0, AliqISS = 0;

    TValoresDigitados(const TStringList& p, bool produto)
        : CodCSOSN(Texto(p, "CODCSOSN")), CSTCofinsEnt(Texto(p, "CSTCOFINSENT")), CSTCofins(Texto(p, "CSTCOFINS")),
          CSTPisEnt(Texto(p, "CSTPISENT")), CSTPis(Texto(p, "CSTPIS")), AliqPisEnt(Numero(p, "ALIQPISENT")),
          AliqPis(Numero(p, "ALIQPIS")), AliqCofinsEnt(Numero(p, "ALIQCOFINSENT")),
          AliqCofins(Numero(p, "ALIQCOFINS")), STCofinsEnt(Inteiro(p, "STCOFINSENT")),
          STCofins(Inteiro(p, "STCOFINS")), STPisEnt(Inteiro(p, "STPISENT")), STPis(Inteiro(p, "STPIS"))
    {
        if (!produto)
            return;
        CST = Texto(p, "CST");
        AliqICMS = Numero(p, "ALIQICMS");
        BaseICMS = Numero(p, "BASEICMS");
        AliqECF = Numero(p, "ALIQECF");
        SubsTrib = Texto(p, "SUBSTRIB");
        LucroST = Numero(p, "LUCROST");
        AliqISS = Numero(p, "ALIQISS");
    }
};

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

    // The parameter list cannot change during the run, so its values are converted once,
    // at the first product that needs them: the same values, the same first error, at the
    // same point of the walk, before any of its writes.
    std::optional<TValoresDigitados> valores;

    while (!qryBusca.Eof()) {
        lblInfo.SetCaption(QStringLiteral("Corrigindo Produtos - Registro ") + QString::number(contador) + total);
        pintura.Talvez();
        CheckTermination();

        const QString codProd = codigo.AsString();
        if (!comDetalhe.TemOuMarca(codProd)) {
            if (!valores)
                valores.emplace(MParams, pAtualizaProdutos);
            detalhe.SetCODPROD(codProd);
            detalhe.SetCODCSOSN(valores->CodCSOSN);
            detalhe.SetCOFINSENT_CST(valores->CSTCofinsEnt);
            detalhe.SetCOFINS_CST(valores->CSTCofins);
            detalhe.SetPISENT_CST(valores->CSTPisEnt);
            detalhe.SetPIS_CST(valores->CSTPis);
            detalhe.SetALIQPISENT(valores->AliqPisEnt);
            detalhe.SetALIQPIS(valores->AliqPis);
            detalhe.SetALIQCOFINSENT(valores->AliqCofinsEnt);
            detalhe.SetALIQCOFINS(valores->AliqCofins);
            detalhe.SetCOFINSENT_ST(valores->STCofinsEnt);
            detalhe.SetCOFINS_ST(valores->STCofins);
            detalhe.SetPISENT_ST(valores->STPisEnt);
            detalhe.SetPIS_ST(valores->STPis);

            if (pAtualizaProdutos) {
                produto.SetCodProd(detalhe.CodProd());
                produto.SetCodTribut00(valores->CST);
                produto.SetAliqIcmsReg00(valores->AliqICMS);
                produto.SetBaseicmsReg00(valores->BaseICMS);
                produto.SetAliqIcmsPdv(valores->AliqECF);
                produto.SetSubsTrib(valores->SubsTrib);
                produto.SetLucroSubStrib(valores->LucroST);
                produto.SetAliqIss(valores->AliqISS);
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
