#include "controllers/ProdutosController.h"

#include <QElapsedTimer>
#include <QStringList>
#include <optional>

#include "controllers/EscritaCorrecao.h"
#include "controllers/ValoresCorrecao.h"
#include "db/IBQuery.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/Errors.h"
#include "runtime/Ui.h"

namespace {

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

QString Progresso(int numero, const QString& total)
{
    return QStringLiteral("Corrigindo Produtos - Registro ") + QString::number(numero) + total;
}

int ContaProdutos(TIBDatabase& db)
{
    TIBQuery q(&db);
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) FROM PRODUTO"));
    q.Open();
    return int(q.Fields(0).AsInteger());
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
    TIBQuery query(&pBDDestino);
    for (const char* linha : {"SELECT", "PRODUTODETALHE.CODPROD", "", "FROM", "PRODUTODETALHE", "", "WHERE",
                              "PRODUTODETALHE.CODPROD = :PCODPROD"})
        query.SQL().Add((QStringLiteral(" ") + QLatin1String(linha)).leftJustified(40));
    query.ParamByName(QStringLiteral("PCODPROD")).SetAsString(pCodProd);
    query.Open();
    return !query.Eof();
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
                                                TIBDatabase& DbDestino, IGauge& Barra, ILabel& lblInfo,
                                                const TOpcoesCorrecao& Opcoes)
{
    TConverteProduto produto(DbDestino);
    TConverteProdutoDetalhe detalhe(DbDestino);
    TIBQuery qryBusca(&DbDestino);
    int contador = 1;

    // Counted first, in the run's snapshot, so that the products can stream by unheld.
    Barra.SetMax(ContaProdutos(DbDestino));
    qryBusca.SetUnidirectional(true);
    FBuscaProdutos(qryBusca);

    // The parameter list cannot change during the run, so it is converted once. A value
    // that does not convert is reported at the first product that needs it, if any does.
    std::optional<TValoresCorrecao> valores;
    std::exception_ptr erroValores;
    try {
        valores = FValoresCorrecao(MParams, pAtualizaProdutos, detalhe, produto);
    } catch (const EConvertError&) {
        erroValores = std::current_exception();
    }
    const TParametrosEscrita parametros{DbDestino,     MParams,     pAtualizaProdutos,
                                        valores ? &*valores : nullptr, erroValores, Opcoes.Corrigidos};
    const std::unique_ptr<IEscritaCorrecao> escrita = FNovaEscrita(parametros, Opcoes.PorProduto);

    TPintura pintura;
    const TField codigo = qryBusca.FieldByName(QStringLiteral("CODPROD"));
    const QString total = QStringLiteral(" de ") + QString::number(Barra.Max());
    try {
        while (!qryBusca.Eof()) {
            lblInfo.SetCaption(Progresso(contador, total));
            pintura.Talvez();
            escrita->Adiciona(contador, codigo);
            ++contador;
            qryBusca.Next();
            Barra.SetPosition(Barra.Position() + 1);
        }
        escrita->Envia();
    } catch (const std::exception&) {
        // The writes run behind the walk: show the product that failed, as walking them
        // one at a time would have.
        if (const int falha = escrita->ProdutoDaFalha(); falha > 0) {
            lblInfo.SetCaption(Progresso(falha, total));
            Barra.SetPosition(falha - 1);
        }
        throw;
    }

    lblInfo.SetCaption(QString());
    Barra.SetPosition(0);
    Barra.SetMax(0);
}
