/*
 * Runs a body inside one transaction and turns a refusal, a dry run, a commit or a std::exception
 * into one result. The body adds to FContagem through Contagem(), and that same count goes to the
 * journal before the commit, to the journal at the end and to the caller.
 */
#include "controllers/QuadroExecucao.h"

#include "db/FailureMessages.h"
#include "db/IBTransaction.h"
#include "runtime/Cancelamento.h"
#include "runtime/Errors.h"

TQuadroExecucao::TQuadroExecucao(TIBTransaction& Transacao, bool Simulacao, const TTextosQuadro& Textos,
                                 const TCancelamento* Cancelamento)
    : FTransacao(Transacao), FBanco(Transacao.Database()), FSimulacao(Simulacao), FTextos(Textos),
      FCancelamento(Cancelamento)
{
}

TResultadoQuadro TQuadroExecucao::Executa(IRegistroQuadro* Registro, const std::function<QString()>& Corpo)
{
    TResultadoQuadro resultado;
    // Changed only once a commit or a dry run's rollback has returned, so refusals and errors
    // reach the journal as Desfeita.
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
            // Still inside the try: if the journal raises here, the catch rolls back before
            // anything was committed.
            if (Registro)
                Registro->VaiConfirmar(FContagem);
            FTransacao.Confirma();
            fim = TFimCorrecao::Confirmada;
            resultado.Concluida = true;
            resultado.Mensagem = FTextos.Sucesso;
        }
    } catch (const std::exception& e) {
        const TFailureMessage motivo = ExplainFailure(e, FailureContext(TFailureStep::Run, FBanco));
        FTransacao.Desfaz();
        // Asked only after an error, so a request that interrupts nothing leaves a committed run
        // reported as a success.
        if (FCancelamento && FCancelamento->Pedido()) {
            resultado.Mensagem = FTextos.Cancelada;
        } else {
            resultado.Mensagem = FTextos.Falha + motivo.Text;
            resultado.Detalhes = motivo.Details;
        }
    }
    // Copied on every path: after a rollback it still holds what the body had counted.
    resultado.Contagem = FContagem;
    // The journal keeps the server's words too: they are what a later reader needs.
    if (Registro)
        Registro->Terminou(fim,
                           resultado.Detalhes.isEmpty() ? resultado.Mensagem
                                                        : resultado.Mensagem + QLatin1Char('\n') + resultado.Detalhes,
                           FContagem);
    return resultado;
}
