/*
 * Runs a correction inside a transaction frame and reports how it ended. FEfetuaConversao calls
 * ExecutaCorrecao and shows its result in a message box. ExecutaCorrecao sets up the
 * TQuadroExecucao and gives it PConverteProdutos as the work to run. That method tells the journal
 * first, then starts the product walk with a TContagem in place of the caller's observers, so
 * every corrected product it is told of is counted and then forwarded.
 */
#include "controllers/ClassesConversaoController.h"

#include <optional>

#include "controllers/DiarioCorrecao.h"
#include "controllers/ProdutoCorrigido.h"
#include "db/ParadaBanco.h"
#include "runtime/Errors.h"
#include "runtime/Ui.h"

namespace {

// Counts what the run wrote, as the database reported it, and passes every product on to
// whoever else follows the run.
class TContagem final : public IProdutosCorrigidos {
public:
    TContagem(TContagemExecucao& contagem, const TOpcoesCorrecao& opcoes, bool atualiza)
        : FContagem(contagem), FCorrigidos(opcoes.Corrigidos), FDiario(opcoes.Diario), FAtualiza(atualiza)
    {
    }
    void ProdutoCorrigido(const TProdutoCorrigido& produto) override
    {
        ++FContagem.Detalhes;
        // Counting comes before forwarding, so the totals already include this product when the
        // observers hear of it. FAtualiza goes along because the number of product rows depends on
        // whether they are updated at all.
        FContagem.Produtos += LinhasAtualizadas(produto, FAtualiza);
        if (FCorrigidos)
            FCorrigidos->ProdutoCorrigido(produto);
        if (FDiario)
            FDiario->ProdutoCorrigido(produto);
    }
    void Recomeca() override
    {
        // The walk is starting over, so earlier counts would be added twice. The assignment goes
        // through the reference and clears the frame's own counters.
        FContagem = TContagemExecucao();
        if (FCorrigidos)
            FCorrigidos->Recomeca();
        if (FDiario)
            FDiario->Recomeca();
    }
    // The journal's blocks are finished by its own VaiConfirmar.
    void Concluidos() override
    {
        if (FCorrigidos)
            FCorrigidos->Concluidos();
    }

private:
    // The counters belong to the frame and the two observers to the caller; either observer may be
    // null, hence the tests before each call.
    TContagemExecucao& FContagem;
    IProdutosCorrigidos* FCorrigidos;
    IDiarioCorrecao* FDiario;
    bool FAtualiza;
};

}  // namespace

bool TClassesConversaoController::FEfetuaConversao(const TStringList& MParams, bool pAtualizaProdutos,
                                                   TIBDatabase& BDDestino, TIBTransaction& Transacao, IGauge& Barra,
                                                   ILabel& lblInfo, const TOpcoesCorrecao& Opcoes)
{
    const TResultadoCorrecao resultado = ExecutaCorrecao(MParams, pAtualizaProdutos, BDDestino, Transacao, Barra,
                                                         lblInfo, Opcoes);
    ShowMessage(resultado.Concluida ? TMsgKind::Information : TMsgKind::Error, resultado.Mensagem, resultado.Detalhes);
    Barra.SetPosition(0);
    // A run that did not conclude also loses its maximum; a concluded one keeps it.
    if (!resultado.Concluida)
        Barra.SetMax(0);
    return resultado.Concluida;
}

TResultadoCorrecao TClassesConversaoController::ExecutaCorrecao(const TStringList& MParams, bool pAtualizaProdutos,
                                                                TIBDatabase& BDDestino, TIBTransaction& Transacao,
                                                                IGauge& Barra, ILabel& lblInfo,
                                                                const TOpcoesCorrecao& Opcoes)
{
    Barra.SetPosition(0);
    // Optional, so that the try block covers only the frame's construction while the frame itself
    // lives on for Executa below.
    std::optional<TQuadroExecucao> quadro;
    try {
        quadro.emplace(Transacao, Opcoes.Simulacao,
                       TTextosQuadro{QStringLiteral("Correção concluída com sucesso!"),
                                     QStringLiteral("Simulação concluída: nada foi gravado."),
                                     QStringLiteral("Ocorreu um erro durante a correção dos dados! Motivo: "),
                                     QStringLiteral("Correção cancelada: nada foi gravado.")},
                       Opcoes.Cancelamento);
    } catch (const std::exception& e) {
        // The frame does not exist here, so the result is made by hand, with no details and before
        // the journal has been called.
        TResultadoCorrecao naoComecou;
        naoComecou.Mensagem = ErrorText(e);
        return naoComecou;
    }
    return quadro->Executa(Opcoes.Diario, [&] {
        // Only the body's calls are stopped: the commit or the rollback that follows runs whole.
        const TParadaBanco parada(BDDestino, Opcoes.Cancelamento);
        PConverteProdutos(MParams, BDDestino, pAtualizaProdutos, Barra, lblInfo, Opcoes, quadro->Contagem());
        return QString();
    });
}

void TClassesConversaoController::PConverteProdutos(const TStringList& MParams, TIBDatabase& BDDestino,
                                                    bool pAtualizaProdutos, IGauge& Barra, ILabel& lblInfo,
                                                    const TOpcoesCorrecao& Opcoes, TContagemExecucao& Contagem)
{
    // The journal hears of the run before the first product can reach it through TContagem.
    if (Opcoes.Diario)
        Opcoes.Diario->Comeca(BDDestino, MParams, pAtualizaProdutos, Opcoes.Simulacao);
    // Built from Opcoes, not from the changed copy below: taking its observer from that copy would
    // make it forward to itself.
    TContagem contagem(Contagem, Opcoes, pAtualizaProdutos);
    TOpcoesCorrecao percurso = Opcoes;
    percurso.Corrigidos = &contagem;
    // TContagem already forwards to the journal; leaving it set here would give the walk a second
    // route to it.
    percurso.Diario = nullptr;
    TProdutosController().PreencheDadosProdutos(MParams, pAtualizaProdutos, BDDestino, Barra, lblInfo, percurso);
    // Reached only when the walk returns normally; an exception leaves without telling the
    // observer that the products are finished.
    contagem.Concluidos();
}
