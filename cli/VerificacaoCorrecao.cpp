/*
 * Holds the two checks that come before a correction: ValoresRecusados looks at the parameters
 * alone, and PreparaCorrecao needs the open database. Both write their reasons to standard error
 * and leave the exit status to the caller.
 */
#include "cli/VerificacaoCorrecao.h"

#include "cli/Console.h"
#include "cli/Opcoes.h"
#include "controllers/BancoSomenteLeitura.h"
#include "controllers/CopiaSeguranca.h"
#include "controllers/ResumoCorrecao.h"
#include "controllers/VerificacaoValores.h"
#include "db/IBDatabase.h"

bool ValoresRecusados(const TOpcoes& Opcoes)
{
    bool recusados = false;
    // The loop does not stop at the first problem, so one attempt shows them all.
    for (const TProblemaValor& problema : ProblemasValores(Opcoes.Parametros, Opcoes.AtualizaProdutos)) {
        Escreve(stderr, TextoProblemaChave(problema));
        recusados = true;
    }
    if (Opcoes.AceitaCodigosForaDasTabelas)
        return recusados;
    // Reached only without --allow-unlisted-codes, so a single warning is enough to refuse.
    const QStringList avisos = AvisosCodigos(Opcoes.Parametros, Opcoes.AtualizaProdutos);
    for (const QString& aviso : avisos)
        Escreve(stderr, aviso);
    if (!avisos.isEmpty())
        Escreve(stderr, QStringLiteral("Nada foi gravado. Para gravar esses códigos assim mesmo, use "
                                       "--allow-unlisted-codes."));
    return recusados || !avisos.isEmpty();
}

bool PreparaCorrecao(const TOpcoes& Opcoes, TIBDatabase& Banco, QString& Copia)
{
    const QString somenteLeitura = AvisoSomenteLeitura(Banco);
    if (!somenteLeitura.isEmpty()) {
        Escreve(stderr, somenteLeitura);
        return false;
    }
    TPlanoCorrecao plano = PlanoCorrecao(Banco, Opcoes.Parametros, Opcoes.AtualizaProdutos);
    // The path must be in the plan before ResumoCorrecao receives it.
    if (!Opcoes.CopiaSeguranca.isEmpty() && !Opcoes.Simulacao && plano.SemDetalhe > 0)
        plano.Copia = ArquivoDaCopia(Opcoes.Banco, Opcoes.CopiaSeguranca);
    const TResumoCorrecao resumo = ResumoCorrecao(Opcoes.Parametros, plano);
    QString texto = resumo.Texto;
    if (texto.startsWith(TextoNenhumValor()))
        texto.prepend(QStringLiteral("Aviso: "));
    Escreve(stderr, texto);
    // Set only on success; a refusal leaves the caller's string as it was.
    Copia = plano.Copia;
    return true;
}
