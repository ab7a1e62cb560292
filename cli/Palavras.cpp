/*
 * Builds once, on the first call, the words the messages quote.
 */
#include "cli/Palavras.h"

const TPalavrasFrente& PalavrasLinhaComando()
{
    static const TPalavrasFrente palavras{QStringLiteral("history"), QStringLiteral("--dry-run"),
                                          QStringLiteral("--skip-changed")};
    return palavras;
}
