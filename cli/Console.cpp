#include "cli/Console.h"

void Escreve(FILE* Saida, const QString& Texto)
{
    std::fputs((Texto + QLatin1Char('\n')).toLocal8Bit().constData(), Saida);
    std::fflush(Saida);
}
