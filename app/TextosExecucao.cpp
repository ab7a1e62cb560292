/*
 * Builds the Portuguese sentences that report a count or a run, from plain numbers and a path. The
 * success box embeds the sentence of TextoCorrigidos, so a change to that wording shows in both.
 */
#include "app/TextosExecucao.h"

#include "runtime/Quantidades.h"

QString TextoPrevia(int SemDetalhe, int Produtos)
{
    return QStringLiteral("Produtos sem detalhe: %1 de %2").arg(NumeroComMilhar(SemDetalhe), NumeroComMilhar(Produtos));
}

QString TextoPreviaCancelada()
{
    return QStringLiteral("Contagem cancelada: os produtos sem detalhe não foram contados");
}

QString TextoCorrigidos(int Produtos, int64_t Execucao)
{
    QString texto = Quantidade(Produtos, "produto corrigido", "produtos corrigidos", "nenhum produto corrigido");
    // It opens the sentence.
    texto[0] = texto[0].toUpper();
    if (Execucao > 0)
        texto += QStringLiteral(" (execução %1)").arg(Execucao);
    return texto + QLatin1Char('.');
}

QString TextoSucesso(int Produtos, int64_t Execucao, const QString& Copia)
{
    QString texto = QStringLiteral("Correção concluída com sucesso!\n") + TextoCorrigidos(Produtos, Execucao);
    // Needs a journalled run that corrected something: with 0 products in run 5, the sentence
    // above still names run 5, but no undo hint follows.
    if (Execucao > 0 && Produtos > 0)
        texto += QStringLiteral("\nPara desfazê-la: \"Histórico\", execução %1, \"Desfazer\".").arg(Execucao);
    if (!Copia.isEmpty())
        texto += QStringLiteral("\nCópia de segurança: %1").arg(Copia);
    return texto;
}

QString TextoNadaGravado(bool Cancelada)
{
    return Cancelada ? QStringLiteral("Correção cancelada: nada foi gravado.")
                     : QStringLiteral("A correção falhou: nada foi gravado.");
}

const TPalavrasFrente& PalavrasJanela()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const TPalavrasFrente palavras{QStringLiteral("history"), QStringLiteral("--dry-run"),
                                          QStringLiteral("\"Reverter os demais\"")};
    return palavras;
}
