#include "runtime/Quantidades.h"

QString FNumeroComMilhar(int64_t Numero)
{
    // Written out by hand: the walk's label shows a count for every product.
    const QString digitos = QString::number(Numero < 0 ? -uint64_t(Numero) : uint64_t(Numero));
    QString texto;
    texto.reserve(digitos.size() + digitos.size() / 3 + 1);
    if (Numero < 0)
        texto += QLatin1Char('-');
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            texto += QLatin1Char('.');
        texto += digitos[i];
    }
    return texto;
}

QString FQuantidade(int64_t Numero, const char* Singular, const char* Plural, const char* Nenhum)
{
    if (Numero == 0 && Nenhum)
        return QString::fromUtf8(Nenhum);
    return FNumeroComMilhar(Numero) + QLatin1Char(' ') + QString::fromUtf8(Numero == 1 || Numero == -1 ? Singular : Plural);
}
