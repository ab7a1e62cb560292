/*
 * Builds the text shown for one run as a list of lines joined at the end. Most of it comes
 * straight from the run record; only a correction also asks the journal for the typed values, by
 * the run's Id. The run's type picks between two sets of lines, one for a correction and one for
 * an undo. Lines on ignored products, the message and a later undo appear only when the record has
 * something to say there.
 */
#include "app/DetalhesExecucao.h"

#include <QStringList>

#include "app/RotulosCaixas.h"
#include "controllers/CamposParametros.h"
#include "journal/TextosHistorico.h"
#include "runtime/Quantidades.h"

namespace {

// An invalid time reads as "não terminou", so a run with no end recorded still gets a full line.
// Valid times are converted to local time first.
QString Momento(const QDateTime& momento)
{
    return momento.isValid() ? momento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                             : QStringLiteral("não terminou");
}

QString RegistradoOuNao(const QString& valor)
{
    return valor.isEmpty() ? QStringLiteral("(não registrado)") : valor;
}

QString SimOuNao(bool valor)
{
    return valor ? QStringLiteral("sim") : QStringLiteral("não");
}

}  // namespace

QString DetalhesExecucao(TDiario& Diario, const TExecucao& Execucao)
{
    const bool correcao = Execucao.Tipo == TTipoExecucao::Correcao;
    QStringList linhas;
    // The Id fills %1 first; the two-text arg() then takes the lowest markers left, %2 and %3. The
    // inner "%1" of the undo text is already filled by then.
    linhas << QStringLiteral("Execução %1: %2, %3.")
                  .arg(Execucao.Id)
                  .arg(correcao ? QStringLiteral("correção")
                                : QStringLiteral("reversão da correção %1").arg(Execucao.Reverte),
                       SituacaoExecucao(Execucao));
    linhas << QStringLiteral("Início: %1. Fim: %2.").arg(Momento(Execucao.Inicio), Momento(Execucao.Fim));
    linhas << QStringLiteral("Banco: %1").arg(Execucao.Banco);
    // An empty server means a local file, while an empty user or computer only means it was not
    // recorded, hence the different wording. Passing the three texts in one arg() call fills the
    // markers in a single pass, so a value that itself contains "%2" is left as it is.
    linhas << QStringLiteral("Servidor: %1. Usuário: %2. Computador: %3.")
                  .arg(Execucao.Servidor.isEmpty() ? QStringLiteral("nenhum (arquivo aberto neste computador)")
                                                   : Execucao.Servidor,
                       RegistradoOuNao(Execucao.Usuario), RegistradoOuNao(Execucao.Estacao));
    // Ticked, the box takes no copy of a database the run would not write to.
    linhas << QStringLiteral("%1: %2.").arg(QString::fromUtf8(kRotuloCopiaSeguranca),
                                            Execucao.Copia.isEmpty()
                                                ? QStringLiteral("nenhuma cópia feita")
                                                : QStringLiteral("sim, em %1").arg(Execucao.Copia));
    if (correcao) {
        linhas << QStringLiteral("%1: %2.").arg(QString::fromUtf8(kRotuloAtualizaProdutos),
                                                SimOuNao(Execucao.AtualizaProdutos));
        linhas << QStringLiteral("Gravadas: %1 de PRODUTODETALHE, %2 de PRODUTO.")
                      .arg(Quantidade(Execucao.Detalhes, "linha", "linhas", "nenhuma linha"),
                           Quantidade(Execucao.Produtos, "linha", "linhas", "nenhuma linha"));
    } else {
        linhas << QStringLiteral("Excluídas: %1 de PRODUTODETALHE; devolvidas aos valores de antes: %2 de PRODUTO.")
                      .arg(Quantidade(Execucao.Detalhes, "linha", "linhas", "nenhuma linha"),
                           Quantidade(Execucao.Produtos, "linha", "linhas", "nenhuma linha"));
        // A zero count adds no line at all, which is why no wording for zero is passed here.
        if (Execucao.Ignorados > 0)
            linhas << QStringLiteral("Mantidos como estavam (alterados depois da correção): %1.")
                          .arg(Quantidade(Execucao.Ignorados, "produto", "produtos"));
    }
    if (!Execucao.Mensagem.isEmpty())
        linhas << QStringLiteral("Mensagem: %1").arg(Execucao.Mensagem);
    // Zero in RevertidaPor means that no run has undone this one.
    if (Execucao.RevertidaPor != 0) {
        QString desfeita = QStringLiteral("Desfeita pela execução %1, em %2")
                               .arg(Execucao.RevertidaPor)
                               .arg(DataHoraHistorico(Execucao.RevertidaEm));
        if (Execucao.MantidosNaReversao > 0)
            desfeita += QStringLiteral(", que manteve %1 como estavam")
                            .arg(Quantidade(Execucao.MantidosNaReversao, "produto", "produtos"));
        // The full stop waits until here because the part about kept products may or may not have
        // been added.
        linhas << desfeita + QLatin1Char('.');
    }
    // Last, as the longest part (the pane wraps it): each value after its field's caption,
    // in the window's order.
    if (correcao) {
        const TStringList parametros = Diario.Parametros(Execucao.Id);
        QStringList valores;
        for (const TCampoParametro& campo : CamposParametros()) {
            const QString valor = parametros.Values(QLatin1String(campo.Chave));
            // Fields left empty are skipped, so the line lists only what was filled in; with none
            // at all it says "nenhum".
            if (!valor.isEmpty())
                valores << QStringLiteral("%1 %2").arg(RotuloComDoisPontos(campo), valor);
        }
        linhas << QStringLiteral("Valores digitados: %1.")
                      .arg(valores.isEmpty() ? QStringLiteral("nenhum") : valores.join(QStringLiteral("; ")));
    }
    return linhas.join(QLatin1Char('\n'));
}
