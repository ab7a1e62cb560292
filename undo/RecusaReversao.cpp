/*
 * Turns a refused reversal into the Portuguese sentence shown to the user. The reason picks the
 * sentence, and TPalavrasFrente supplies the words that differ from one front end to another,
 * which are left out when empty. The refusal over changed products is built separately, from a
 * clause that can also be used alone.
 */
#include "undo/RecusaReversao.h"

#include "runtime/Quantidades.h"

namespace {

// A front end's word after what it names; nothing when it has none.
QString EntreParenteses(const QString& palavra)
{
    // Brings its own leading space, so the sentences put the place right after a word and read
    // well without it.
    return palavra.isEmpty() ? QString() : QStringLiteral(" (") + palavra + QLatin1Char(')');
}

}  // namespace

QString TextoDaRecusa(const TRecusaReversao& Recusa, const TPalavrasFrente& Palavras)
{
    using TMotivo = TRecusaReversao::TMotivo;
    const int64_t id = Recusa.Execucao;
    switch (Recusa.Motivo) {
    case TMotivo::ForaDoDiario:
        return QStringLiteral("A execução %1 não está no diário de correções.").arg(id);
    case TMotivo::EReversao:
        return QStringLiteral("A execução %1 é uma reversão e não pode ser revertida.").arg(id);
    case TMotivo::Simulacao:
        return QStringLiteral("A execução %1 foi uma simulação%2: nada foi gravado, nada há a reverter.")
            .arg(id)
            .arg(EntreParenteses(Palavras.Simulacao));
    case TMotivo::JaRevertida:
        return QStringLiteral("A correção %1 já foi revertida (execução %2).").arg(id).arg(Recusa.Outra);
    case TMotivo::Falhou:
        return QStringLiteral("A correção %1 falhou: nada foi gravado, nada há a reverter.").arg(id);
    case TMotivo::Incerta:
        // After id takes %1, the two-argument arg() fills %2 and %3 together.
        return QStringLiteral("A correção %1 está %2: ainda não se sabe se foi gravada. "
                              "Veja o histórico%3 quando o banco estiver acessível.")
            .arg(id)
            .arg(PalavraEstado(Recusa.Estado), EntreParenteses(Palavras.Historico));
    case TMotivo::ReversaoAberta:
        return QStringLiteral("A reversão %1 da correção %2 está %3.")
            .arg(Recusa.Outra)
            .arg(id)
            .arg(PalavraEstado(Recusa.Estado));
    case TMotivo::ProdutosIncompletos:
        return QStringLiteral("A correção %1 não pode ser revertida: %2. Nada foi gravado.")
            .arg(id)
            .arg(Recusa.Problema);
    }
    // Reached only by a value outside the cases above, which gives an empty text.
    return QString();
}

QString TextoAlterados(int64_t Correcao, int Alterados)
{
    // A clause without a full stop. One product takes the singular; any other number, 0 included,
    // takes the plural.
    return Alterados == 1 ? QStringLiteral("1 produto mudou depois da correção %1 e nada foi gravado").arg(Correcao)
                          : QStringLiteral("%1 produtos mudaram depois da correção %2 e nada foi gravado")
                                .arg(NumeroComMilhar(Alterados))
                                .arg(Correcao);
}

QString TextoRecusaPorAlterados(int64_t Correcao, int Alterados, const TPalavrasFrente& Palavras)
{
    QString texto = QStringLiteral("Reversão recusada: ") + TextoAlterados(Correcao, Alterados) + QLatin1Char('.');
    // Without a word for ignoring the changed products, the text ends at the refusal and offers no
    // way on.
    if (!Palavras.IgnoraAlterados.isEmpty())
        texto += (Alterados == 1 ? QStringLiteral(" Com %1, ele fica como está e os demais são revertidos.")
                                 : QStringLiteral(" Com %1, eles ficam como estão e os demais são revertidos."))
                     .arg(Palavras.IgnoraAlterados);
    return texto;
}
