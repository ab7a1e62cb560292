/*
 * Formats counts from right to left into a fixed buffer, then adds the noun form that fits the
 * number.
 */
#include "runtime/Quantidades.h"

#include <iterator>

QString NumeroComMilhar(int64_t Numero)
{
    // Written out by hand, in one allocation: the walk's label shows a count for every
    // product.
    char16_t texto[32];
    int fim = int(std::size(texto));
    // Negating as unsigned keeps the lowest int64_t value from overflowing.
    uint64_t resto = Numero < 0 ? 0 - uint64_t(Numero) : uint64_t(Numero);
    int digitos = 0;
    do {
        // For 1500 the buffer takes 0, 0, 5, then the dot before the 1, giving "1.500"; 100 gets
        // no dot.
        if (digitos > 0 && digitos % 3 == 0)
            texto[--fim] = u'.';
        texto[--fim] = char16_t(u'0' + resto % 10);
        resto /= 10;
        ++digitos;
    } while (resto > 0);
    if (Numero < 0)
        texto[--fim] = u'-';
    return QString(reinterpret_cast<const QChar*>(texto + fim), qsizetype(std::size(texto)) - fim);
}

QString Quantidade(int64_t Numero, const char* Singular, const char* Plural, const char* Nenhum)
{
    if (Numero == 0 && Nenhum)
        return QString::fromUtf8(Nenhum);
    return NumeroComMilhar(Numero) + QLatin1Char(' ')
           + QString::fromUtf8(Numero == 1 || Numero == -1 ? Singular : Plural);
}
