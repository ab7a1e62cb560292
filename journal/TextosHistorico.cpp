/*
 * Puts the journal's run records into Portuguese for display, with plain functions that keep no
 * state. SituacaoExecucao answers three states itself and takes the word for the others from
 * PalavraEstado, so a new wording for one of those three has to be changed in both. Dates go
 * through DataHoraHistorico, which gives them one format.
 */
#include "journal/TextosHistorico.h"

#include "runtime/Quantidades.h"

QString DataHoraHistorico(const QDateTime& Momento)
{
    // A moment at 15:30 UTC shows as 12:30 where local time is three hours behind; an invalid one
    // gives an empty text.
    return Momento.isValid() ? Momento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString InicioExecucao(const TExecucao& Execucao)
{
    return DataHoraHistorico(Execucao.Inicio);
}

QString TipoExecucao(const TExecucao& Execucao)
{
    return Execucao.Tipo == TTipoExecucao::Reversao ? QStringLiteral("reversão de %1").arg(Execucao.Reverte)
                                                    : QStringLiteral("correção");
}

QString PalavraEstado(TEstadoExecucao Estado)
{
    // Without a default label, a compiler that checks enum switches can point out a state added
    // without its word.
    switch (Estado) {
    case TEstadoExecucao::Andamento:
        return QStringLiteral("em andamento");
    case TEstadoExecucao::Pendente:
        return QStringLiteral("pendente");
    case TEstadoExecucao::Confirmada:
        return QStringLiteral("gravada");
    case TEstadoExecucao::Desfeita:
        return QStringLiteral("falhou (nada gravado)");
    case TEstadoExecucao::Simulada:
        return QStringLiteral("simulada (nada gravado)");
    case TEstadoExecucao::Revertida:
        return QStringLiteral("desfeita");
    case TEstadoExecucao::Desconhecido:
        return QStringLiteral("desconhecida");
    }
    return QString();
}

QString SituacaoExecucao(const TExecucao& Execucao)
{
    switch (Execucao.Estado) {
    case TEstadoExecucao::Desconhecido:
        return QStringLiteral("desconhecida (%1)").arg(Execucao.EstadoGravado);
    case TEstadoExecucao::Pendente:
        // The history settles it by asking the database, once that database can be reached.
        return QStringLiteral("pendente (conferida quando o banco abrir)");
    case TEstadoExecucao::Revertida:
        // A partial undo shows how many products were kept, in place of the date.
        if (Execucao.MantidosNaReversao > 0)
            return QStringLiteral("desfeita em parte (%1)")
                .arg(Quantidade(Execucao.MantidosNaReversao, "mantido", "mantidos"));
        return QStringLiteral("desfeita em %1").arg(DataHoraHistorico(Execucao.RevertidaEm));
    default:
        break;
    }
    QString situacao = PalavraEstado(Execucao.Estado);
    if (Execucao.Ignorados > 0)
        situacao += QStringLiteral(" (%1)").arg(Quantidade(Execucao.Ignorados, "mantido", "mantidos"));
    return situacao;
}

QString FimNaoRegistrado(int64_t Id, const TPalavrasFrente& Palavras)
{
    // The blank belongs to the insert, so an empty name leaves no double space in the sentence.
    const QString historico = Palavras.Historico.isEmpty() ? QString()
                                                           : QStringLiteral(" (%1)").arg(Palavras.Historico);
    // The name goes in last, so a % sign in it is not taken for a marker.
    return QStringLiteral("A execução %1 foi gravada no banco, mas o diário de correções não pôde registrar o seu "
                          "fim: ela fica pendente no diário até que o histórico%2 a confira com o banco.")
        .arg(Id)
        .arg(historico);
}
