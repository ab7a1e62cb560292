/*
 * Looks through the active triggers of PRODUTO in the system tables and stops at the first that
 * fires on update; a null inactive flag counts as active.
 */
#include "controllers/GatilhoAlteracao.h"

#include "db/IBQuery.h"

bool FProdutoTemGatilhoDeAlteracao(TIBDatabase& Banco)
{
    TIBQuery q(&Banco);
    q.SQL().SetText(QStringLiteral("SELECT RDB$TRIGGER_TYPE FROM RDB$TRIGGERS "
                                   "WHERE RDB$RELATION_NAME = 'PRODUTO' AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"));
    for (q.Open(); !q.Eof(); q.Next())
        if (FDisparaNaAlteracao(q.Fields(0).AsInteger()))
            return true;
    return false;
}
