/*
 * Turns the database's read-only state into a warning for the user, or an empty string when
 * writable.
 */
#include "controllers/BancoSomenteLeitura.h"

#include "db/IBDatabase.h"

QString AvisoSomenteLeitura(TIBDatabase& Banco)
{
    return Banco.ReadOnly() ? QStringLiteral("O banco está marcado somente para leitura: a correção não poderá "
                                             "gravar. (gfix -mode read_write)")
                            : QString();
}
