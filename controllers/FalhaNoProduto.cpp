/*
 * Rethrows the exception being handled, with a message naming the product when another program's
 * lock or change caused it. It must be called from inside a catch block, because the bare throw
 * needs a current exception, and it never returns normally.
 */
#include "controllers/FalhaNoProduto.h"

#include "db/DatabaseErrors.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "runtime/Errors.h"

void RelancaFalha(const QString& CodProd, TIBDatabase& Db)
{
    try {
        throw;
    } catch (const EDatabaseError& e) {
        if (IsHeldByAnotherTransaction(Db, e)
            || IsKeyHeldByAnotherTransaction(Db, e, QStringLiteral("PRODUTODETALHE"), QStringLiteral("CODPROD"),
                                             CodProd)) {
            const int espera = Db.DefaultTransaction().LockTimeout();
            // A timeout of 1 gives "em 1 segundo" and 30 gives "em 30 segundos"; zero or less
            // leaves the phrase out.
            const QString tempo = espera > 0
                                      ? QStringLiteral(" e não foi liberado em %1 %2")
                                            .arg(espera)
                                            .arg(espera == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos"))
                                      : QString();
            // The codes, the concurrent transaction and the original message travel along, so
            // handlers further up still have them.
            throw EDatabaseError(QStringLiteral(
                                     "O produto \"%1\" está em uso por outro programa (por exemplo, um caixa "
                                     "com uma venda aberta)%2. Nada foi gravado: feche o outro programa ou "
                                     "tente de novo mais tarde.")
                                     .arg(CodProd, tempo),
                                 e.Codes(), e.ConcurrentTransaction(), e.Message());
        }
        if (IsUpdateConflict(e))
            throw EDatabaseError(QStringLiteral(
                                     "O produto \"%1\" foi alterado por outro programa depois que a correção "
                                     "começou. Nada foi gravado: tente de novo.")
                                     .arg(CodProd),
                                 e.Codes(), e.ConcurrentTransaction(), e.Message());
        // Other database errors go on unchanged, as do exceptions that are not EDatabaseError.
        throw;
    }
}
