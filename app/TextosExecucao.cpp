#include "app/TextosExecucao.h"

#include <QLocale>

QString FContagemComMilhar(int64_t Numero)
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(qlonglong(Numero));
}

QString FTextoPrevia(int SemDetalhe, int Produtos)
{
    return QStringLiteral("Produtos sem detalhe: %1 de %2").arg(FContagemComMilhar(SemDetalhe), FContagemComMilhar(Produtos));
}

QString FTextoCorrigidos(int Produtos, int64_t Execucao)
{
    QString texto = Produtos == 0   ? QStringLiteral("Nenhum produto corrigido")
                    : Produtos == 1 ? QStringLiteral("1 produto corrigido")
                                    : QStringLiteral("%1 produtos corrigidos").arg(FContagemComMilhar(Produtos));
    if (Execucao > 0)
        texto += QStringLiteral(" (execução %1)").arg(Execucao);
    return texto + QLatin1Char('.');
}

QString FTextoSucesso(int Produtos, int64_t Execucao, const QString& Copia)
{
    QString texto = QStringLiteral("Correção concluída com sucesso!\n") + FTextoCorrigidos(Produtos, Execucao);
    if (Execucao > 0 && Produtos > 0)
        texto += QStringLiteral("\nPara desfazê-la: \"Histórico\", execução %1, \"Desfazer\".").arg(Execucao);
    if (!Copia.isEmpty())
        texto += QStringLiteral("\nCópia de segurança: %1").arg(Copia);
    return texto;
}

QString FTextoNadaGravado(bool Cancelada)
{
    return Cancelada ? QStringLiteral("Correção cancelada: nada foi gravado.")
                     : QStringLiteral("A correção falhou: nada foi gravado.");
}
