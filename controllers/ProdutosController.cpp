#include "controllers/ProdutosController.h"

#include <QElapsedTimer>
#include <QStringBuilder>
#include <optional>

#include "controllers/ContagemProdutos.h"
#include "controllers/CorrecaoEmBloco.h"
#include "controllers/PercursoCorrecao.h"
#include "controllers/ValoresCorrecao.h"
#include "controllers/VigiaEscrita.h"
#include "db/ConnectionString.h"
#include "db/IBDatabase.h"
#include "records/Produto.h"
#include "records/ProdutoDetalhe.h"
#include "runtime/Cancelamento.h"
#include "runtime/Errors.h"
#include "runtime/Quantidades.h"
#include "runtime/Termination.h"
#include "runtime/Ui.h"

namespace {

// The label and the gauge follow the walk product by product; the window repaints and
// reacts as often as its pump asks (IMessagePump::IntervalMs), however fast the products
// go by.
class TAndamento final : public IAndamentoCorrecao {
public:
    TAndamento(IGauge& barra, ILabel& rotulo, const TOpcoesCorrecao& opcoes, TVigiaEscrita* vigia)
        : FBarra(barra), FRotulo(rotulo), FTotal(QStringLiteral(" de ") + NumeroComMilhar(barra.Max())),
          FCancelamento(opcoes.Cancelamento), FEmEscrita(opcoes.EmEscrita), FVigia(vigia)
    {
        FRelogio.start();
        if (FBarra.Max() > 0)
            Mostra(1);
    }
    void Visto(int numero) override
    {
        for (int n = FVisto + 1; n <= numero; ++n) {
            FBarra.SetPosition(n);
            if (n < FBarra.Max())
                Mostra(n + 1);
        }
        FVisto = std::max(FVisto, numero);
        if (FVigia)
            FVigia->Novidade();
        if (FEscrevendo > 0 && FEscrevendo <= FVisto)
            ProdutoEmEscrita(0, QString());
        CheckTermination();
        VerificaCancelamento(FCancelamento);
    }
    void Recomeca(bool CodigosRepetidos) override
    {
        // The gauge goes back to the start: for repeated codes the label says why, for the
        // rest of the walk.
        if (CodigosRepetidos)
            FInicio = QStringLiteral("Recomeçando: há códigos de produto repetidos... Registro ");
        FVisto = 0;
        FMostrado = 0;
        ProdutoEmEscrita(0, QString());
        FBarra.SetPosition(0);
        if (FBarra.Max() > 0)
            Mostra(1);
        CheckTermination();
        VerificaCancelamento(FCancelamento);
    }
    void Escrevendo(int numero, const QString& codProd) override
    {
        ProdutoEmEscrita(numero, codProd);
        if (numero > FVisto + 1)
            Mostra(numero);
        CheckTermination();
        VerificaCancelamento(FCancelamento);
    }
    // The walk has ended: no product is being written.
    void Terminou() { ProdutoEmEscrita(0, QString()); }
    QString Texto(int numero) const
    {
        // Built in two allocations: it is written for every product.
        return FInicio % NumeroComMilhar(numero) % FTotal;
    }

private:
    // The label names the product being worked on.
    void Mostra(int numero)
    {
        // A product being written was shown already, ahead of the products before it.
        if (numero != FMostrado)
            FRotulo.SetCaption(Texto(numero));
        FMostrado = numero;
        if (FPrimeira || FRelogio.elapsed() >= MessagePump().IntervalMs()) {
            MessagePump().ProcessMessages();
            FRelogio.restart();
            FPrimeira = false;
        }
    }

    void ProdutoEmEscrita(int numero, const QString& codProd)
    {
        if (FVigia)
            FVigia->Novidade();
        FEscrevendo = numero;
        if (FEmEscrita)
            FEmEscrita->ProdutoEmEscrita(codProd);
    }

    IGauge& FBarra;
    ILabel& FRotulo;
    QString FInicio = QStringLiteral("Corrigindo Produtos - Registro ");
    const QString FTotal;
    TCancelamento* const FCancelamento;
    IProdutoEmEscrita* const FEmEscrita;
    TVigiaEscrita* const FVigia;
    int FEscrevendo = 0;
    int FMostrado = 0;
    QElapsedTimer FRelogio;
    bool FPrimeira = true;
    int FVisto = 0;
};

}  // namespace

void TProdutosController::PreencheDadosProdutos(const TStringList& MParams, bool pAtualizaProdutos,
                                                TIBDatabase& DbDestino, IGauge& Barra, ILabel& lblInfo,
                                                const TOpcoesCorrecao& Opcoes)
{
    TConverteProduto produto(DbDestino);
    TConverteProdutoDetalhe detalhe(DbDestino);

    // Counted first, in the run's snapshot, so that the products need not be held.
    Barra.SetMax(ContaProdutos(DbDestino));

    // The parameter list cannot change during the run, so it is converted once. A value
    // that does not convert is reported at the first product that needs it, if any does.
    std::optional<TValoresCorrecao> valores;
    std::exception_ptr erroValores;
    try {
        valores = ValoresCorrecao(MParams, pAtualizaProdutos, detalhe, produto);
    } catch (const EConvertError&) {
        erroValores = std::current_exception();
    }
    const TParametrosPercurso parametros{DbDestino,         MParams,
                                         pAtualizaProdutos, valores ? &*valores : nullptr,
                                         erroValores,       Opcoes.Corrigidos};
    const std::unique_ptr<IPercursoCorrecao> percurso = NovoPercurso(parametros, Opcoes.PorProduto);
    // Through a server the block's answers come in batches: who waits is asked of the server.
    std::optional<TVigiaEscrita> vigia;
    if (Opcoes.EmEscrita && !Opcoes.PorProduto && TCorrecaoEmBloco::Suportado(DbDestino)
        && !ParseConnectionString(DbDestino.DatabaseName()).Server.isEmpty())
        vigia.emplace(DbDestino, *Opcoes.EmEscrita);
    TAndamento andamento(Barra, lblInfo, Opcoes, vigia ? &*vigia : nullptr);
    try {
        percurso->Percorre(andamento);
        andamento.Terminou();
    } catch (const std::exception&) {
        andamento.Terminou();
        // The walk may have gone on ahead: show the product that failed, as walking them
        // one at a time would have.
        if (const int falha = percurso->ProdutoDaFalha(); falha > 0) {
            lblInfo.SetCaption(andamento.Texto(falha));
            Barra.SetPosition(falha - 1);
        }
        throw;
    }

    lblInfo.SetCaption(QString());
    Barra.SetPosition(0);
    Barra.SetMax(0);
}
