/*
 * Reports how a finished run ended and turns that into the exit status, completing the report file
 * on the way.
 */
#include "cli/FimExecucao.h"

#include "cli/Console.h"
#include "cli/Palavras.h"
#include "cli/Progresso.h"
#include "cli/Saida.h"
#include "reports/ArquivoRelatorio.h"

int TerminaExecucao(const TFimExecucao& Fim, TArquivoRelatorio* Relatorio, TProgressoConsole& Progresso)
{
    // A report on standard output has it to itself.
    FILE* const contagens = Relatorio && Relatorio->NaSaidaPadrao() ? stderr : stdout;
    for (const QString& contagem : Fim.Contagens)
        Escreve(contagens, contagem);
    if (Fim.Id != 0)
        Escreve(contagens, QStringLiteral("Execução no diário: %1").arg(Fim.Id));
    Progresso.Show(TMsgKind::Information, Fim.Mensagem);

    // The outcome is already shown by now: a report that fails changes the exit status, not what
    // was told of the run.
    if (Relatorio && !Relatorio->Confirma()) {
        Progresso.Show(TMsgKind::Error, Relatorio->TextoNaoEscrito());
        return kRelatorioNaoEscrito;
    }
    // For a dry run FimRegistrado is not looked at.
    if (!Fim.Simulacao && !Fim.FimRegistrado) {
        Progresso.Show(TMsgKind::Error, FimNaoRegistrado(Fim.Id, PalavrasLinhaComando()));
        return kRelatorioNaoEscrito;
    }
    return kSucesso;
}
