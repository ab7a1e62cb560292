/*
 * Turns an execution record into the display texts for its start, kind and state, without changing
 * the record.
 */
#include "journal/TextosHistorico.h"

#include "journal/Diario.h"

QString FInicioExecucao(const TExecucao& Execucao)
{
    return Execucao.Inicio.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString FTipoExecucao(const TExecucao& Execucao)
{
    return Execucao.Tipo == TTipoExecucao::Reversao ? QStringLiteral("reversão de %1").arg(Execucao.Reverte)
                                                    : QStringLiteral("correção");
}

QString FSituacaoExecucao(const TExecucao& Execucao)
{
    // A state the program does not recognise is shown with the text that was stored, and the count
    // of kept products is left out.
    if (Execucao.Estado == TEstadoExecucao::Desconhecido)
        return QStringLiteral("desconhecida (%1)").arg(Execucao.EstadoGravado);
    QString situacao = TextoEstado(Execucao.Estado);
    // One has its own singular wording; zero adds nothing.
    if (Execucao.Ignorados == 1)
        situacao += QStringLiteral(", 1 mantido");
    else if (Execucao.Ignorados > 1)
        situacao += QStringLiteral(", %1 mantidos").arg(Execucao.Ignorados);
    return situacao;
}
