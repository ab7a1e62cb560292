#include "controllers/CodigoUnico.h"

#include "db/IBQuery.h"

bool FCodigoProdutoUnico(TIBDatabase& Banco)
{
    TIBQuery q(&Banco);
    // An expression index or one of several columns says nothing of the code alone; an
    // inactive one keeps nothing.
    q.SQL().SetText(QStringLiteral(
        "SELECT COUNT(*) FROM RDB$INDICES I "
        "WHERE I.RDB$RELATION_NAME = 'PRODUTO' AND I.RDB$UNIQUE_FLAG = 1 "
        "AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 AND I.RDB$EXPRESSION_BLR IS NULL "
        "AND I.RDB$SEGMENT_COUNT = 1 AND EXISTS (SELECT 1 FROM RDB$INDEX_SEGMENTS S "
        "WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME AND S.RDB$FIELD_NAME = 'CODPROD')"));
    q.Open();
    return q.Fields(0).AsInteger() > 0;
}
