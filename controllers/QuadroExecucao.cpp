#include "controllers/QuadroExecucao.h"

#include "runtime/Cancelamento.h"
#include "runtime/Errors.h"

TQuadroExecucao::TQuadroExecucao(TIBTransaction& Transacao, bool Simulacao, const TTextosQuadro& Textos,
                                 const TCancelamento* Cancelamento)
    : FTransacao(Transacao), FSimulacao(Simulacao), FTextos(Textos), FCancelamento(Cancelamento)
{
}

TResultadoQuadro TQuadroExecucao::Executa(IRegistroQuadro* Registro, const std::function<QString()>& Corpo)
{
    TResultadoQuadro resultado;
    TFimCorrecao fim = TFimCorrecao::Desfeita;
    try {
        const QString recusa = Corpo();
        if (!recusa.isEmpty()) {
            FTransacao.Desfaz();
            resultado.Mensagem = recusa;
        } else if (FSimulacao) {
            FTransacao.Desfaz();
            fim = TFimCorrecao::Simulada;
            resultado.Concluida = true;
            resultado.Mensagem = FTextos.Simulacao;
        } else {
            if (Registro)
                Registro->VaiConfirmar(FContagem);
            FTransacao.Confirma();
            fim = TFimCorrecao::Confirmada;
            resultado.Concluida = true;
            resultado.Mensagem = FTextos.Sucesso;
        }
    } catch (const std::exception& e) {
        const QString motivo = ErrorText(e);
        FTransacao.Desfaz();
        resultado.Mensagem = FCancelamento && FCancelamento->Pedido() ? FTextos.Cancelada : FTextos.Falha + motivo;
    }
    resultado.Contagem = FContagem;
    if (Registro)
        Registro->Terminou(fim, resultado.Mensagem, FContagem);
    return resultado;
}
