#include "controllers/ClassesConversaoController.h"

#include "controllers/DiarioCorrecao.h"
#include "controllers/ProdutoCorrigido.h"
#include "controllers/TransacaoCorrecao.h"
#include "conversion/classConversao.h"
#include "runtime/Errors.h"
#include "runtime/Ui.h"

namespace {

// Counts what the run wrote, as the database reported it, and passes every product on to
// whoever else follows the run.
class TContagem final : public IProdutosCorrigidos {
public:
    TContagem(const TOpcoesCorrecao& opcoes, bool atualiza)
        : FCorrigidos(opcoes.Corrigidos), FDiario(opcoes.Diario), FAtualiza(atualiza)
    {
    }
    void ProdutoCorrigido(const TProdutoCorrigido& produto) override
    {
        ++DetalhesInseridos;
        if (FAtualiza)
            for (const TLinhaCorrigida& linha : produto.Linhas)
                ProdutosAtualizados += linha.TemAntes ? 1 : 0;
        if (FCorrigidos)
            FCorrigidos->ProdutoCorrigido(produto);
        if (FDiario)
            FDiario->ProdutoCorrigido(produto);
    }
    int DetalhesInseridos = 0;
    int ProdutosAtualizados = 0;

private:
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
    TResultadoCorrecao resultado;
    TConversao FConversao(BDDestino);
    Barra.SetPosition(0);
    TTransacaoCorrecao transacao(FConversao, Transacao);
    IDiarioCorrecao* diario = Opcoes.Diario;
    TContagem contagem(Opcoes, pAtualizaProdutos);
    TOpcoesCorrecao opcoes = Opcoes;
    opcoes.Corrigidos = &contagem;
    opcoes.Diario = nullptr;
    TFimCorrecao fim = TFimCorrecao::Desfeita;
    try {
        if (diario)
            diario->Comeca(BDDestino, MParams, pAtualizaProdutos, Opcoes.Simulacao);
        PConverteProdutos(MParams, BDDestino, pAtualizaProdutos, Barra, lblInfo, opcoes);
        if (Opcoes.Simulacao) {
            transacao.Desfaz();
            fim = TFimCorrecao::Simulada;
            resultado.Mensagem = QStringLiteral("Simulação concluída: nada foi gravado.");
        } else {
            if (diario)
                diario->VaiConfirmar(contagem.DetalhesInseridos, contagem.ProdutosAtualizados);
            transacao.Confirma();
            fim = TFimCorrecao::Confirmada;
            resultado.Mensagem = QStringLiteral("Correção concluída com sucesso!");
        }
        resultado.Concluida = true;
        resultado.DetalhesInseridos = contagem.DetalhesInseridos;
        resultado.ProdutosAtualizados = contagem.ProdutosAtualizados;
    } catch (const std::exception& e) {
        const QString motivo = ErrorText(e);
        transacao.Desfaz();
        resultado.Mensagem = QStringLiteral("Ocorreu um erro durante a correção dos dados! Motivo: ") + motivo;
    }
    if (diario)
        diario->Terminou(fim, resultado.Mensagem);
    return resultado;
}

void TClassesConversaoController::PConverteProdutos(const TStringList& MParams, TIBDatabase& BDDestino,
                                                    bool pAtualizaProdutos, IGauge& Barra, ILabel& lblInfo,
                                                    const TOpcoesCorrecao& Opcoes)
{
    TProdutosController produtos;
    produtos.PreencheDadosProdutos(MParams, pAtualizaProdutos, BDDestino, Barra, lblInfo, Opcoes);
}
