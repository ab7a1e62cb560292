#include "cli/FimExecucao.h"

#include "cli/Console.h"
#include "cli/Progresso.h"
#include "cli/Saida.h"
#include "journal/RegistroExecucao.h"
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

    if (Relatorio && !Relatorio->Confirma()) {
        Progresso.Show(TMsgKind::Error, QStringLiteral("O relatório %1 não pôde ser escrito: %2")
                                            .arg(Relatorio->Caminho(), Relatorio->Erro()));
        return kRelatorioNaoEscrito;
    }
    if (!Fim.Simulacao && !Fim.FimRegistrado) {
        Progresso.Show(TMsgKind::Error, FimNaoRegistrado(Fim.Id));
        return kRelatorioNaoEscrito;
    }
    return kSucesso;
}
