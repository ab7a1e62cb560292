#include "runtime/Quantidades.h"

#include <QLocale>

QString FNumeroComMilhar(int64_t Numero)
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toString(qlonglong(Numero));
}

QString FQuantidade(int64_t Numero, const char* Singular, const char* Plural, const char* Nenhum)
{
    if (Numero == 0 && Nenhum)
        return QString::fromUtf8(Nenhum);
    return FNumeroComMilhar(Numero) + QLatin1Char(' ') + QString::fromUtf8(Numero == 1 ? Singular : Plural);
}
