#include "controllers/ClassesConversaoController.h"

#include "controllers/DiarioCorrecao.h"
#include "controllers/ProdutoCorrigido.h"
#include "conversion/classConversao.h"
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
        FContagem.Produtos += FLinhasAtualizadas(produto, FAtualiza);
        if (FCorrigidos)
            FCorrigidos->ProdutoCorrigido(produto);
        if (FDiario)
            FDiario->ProdutoCorrigido(produto);
    }

private:
    TContagemExecucao& FContagem;
    IProdutosCorrigidos* FCorrigidos;
    IDiarioCorrecao* FDiario;
    bool FAtualiza;
};

} // namespace

bool TClassesConversaoController::FEfetuaConversao(const TStringList& MParams, bool pAtualizaProdutos,
                                                   TIBDatabase& BDDestino, TIBTransaction& Transacao, IGauge& Barra,
                                                   ILabel& lblInfo, const TOpcoesCorrecao& Opcoes)
{
    const TResultadoCorrecao resultado =
        FExecutaCorrecao(MParams, pAtualizaProdutos, BDDestino, Transacao, Barra, lblInfo, Opcoes);
    // While the box is up, the gauge still shows where the run got to.
    ShowMessage(resultado.Concluida ? TMsgKind::Information : TMsgKind::Error, resultado.Mensagem);
    Barra.SetPosition(0);
    if (!resultado.Concluida)
        Barra.SetMax(0);
    return resultado.Concluida;
}

TResultadoCorrecao TClassesConversaoController::FExecutaCorrecao(const TStringList& MParams, bool pAtualizaProdutos,
                                                                 TIBDatabase& BDDestino, TIBTransaction& Transacao,
                                                                 IGauge& Barra, ILabel& lblInfo,
                                                                 const TOpcoesCorrecao& Opcoes)
{
    TConversao FConversao(BDDestino);
    Barra.SetPosition(0);
    TQuadroExecucao quadro(FConversao, Transacao, Opcoes.Simulacao,
                           {QStringLiteral("Correção concluída com sucesso!"),
                            QStringLiteral("Simulação concluída: nada foi gravado."),
                            QStringLiteral("Ocorreu um erro durante a correção dos dados! Motivo: ")});
    IDiarioCorrecao* diario = Opcoes.Diario;
    TContagem contagem(quadro.Contagem(), Opcoes, pAtualizaProdutos);
    TOpcoesCorrecao opcoes = Opcoes;
    opcoes.Corrigidos = &contagem;
    opcoes.Diario = nullptr;
    return quadro.Executa(diario, [&] {
        if (diario)
            diario->Comeca(BDDestino, MParams, pAtualizaProdutos, Opcoes.Simulacao);
        PConverteProdutos(MParams, BDDestino, pAtualizaProdutos, Barra, lblInfo, opcoes);
        return QString();
    });
}

void TClassesConversaoController::PConverteProdutos(const TStringList& MParams, TIBDatabase& BDDestino,
                                                    bool pAtualizaProdutos, IGauge& Barra, ILabel& lblInfo,
                                                    const TOpcoesCorrecao& Opcoes)
{
    TProdutosController produtos;
    produtos.PreencheDadosProdutos(MParams, pAtualizaProdutos, BDDestino, Barra, lblInfo, Opcoes);
}
