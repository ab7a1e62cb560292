#include "controllers/CodigoProduto.h"

#include "db/IBQuery.h"

TCodigoProduto CodigoProduto(TIBDatabase& Banco)
{
    TIBQuery q(&Banco);
    // An expression index or one of several columns says nothing of the code alone; an
    // inactive one keeps nothing. A column's collation, when it names none, is its
    // domain's, and that one's, when it names none either, its character set's own.
    q.SQL().SetText(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM RDB$INDICES I "
        "WHERE I.RDB$RELATION_NAME = 'PRODUTO' AND I.RDB$UNIQUE_FLAG = 1 "
        "AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 AND I.RDB$EXPRESSION_BLR IS NULL "
        "AND I.RDB$SEGMENT_COUNT = 1 AND EXISTS (SELECT 1 FROM RDB$INDEX_SEGMENTS S "
        "WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME AND S.RDB$FIELD_NAME = 'CODPROD')), "
        "(SELECT COUNT(*) FROM RDB$RELATION_FIELDS P JOIN RDB$FIELDS PF ON PF.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE, "
        "RDB$RELATION_FIELDS D JOIN RDB$FIELDS DF ON DF.RDB$FIELD_NAME = D.RDB$FIELD_SOURCE "
        "WHERE P.RDB$RELATION_NAME = 'PRODUTO' AND P.RDB$FIELD_NAME = 'CODPROD' "
        "AND D.RDB$RELATION_NAME = 'PRODUTODETALHE' AND D.RDB$FIELD_NAME = 'CODPROD' "
        "AND PF.RDB$CHARACTER_SET_ID IS NOT DISTINCT FROM DF.RDB$CHARACTER_SET_ID "
        "AND COALESCE(P.RDB$COLLATION_ID, PF.RDB$COLLATION_ID, 0) = COALESCE(D.RDB$COLLATION_ID, DF.RDB$COLLATION_ID, 0)) "
        "FROM RDB$DATABASE"));
    q.Open();
    TCodigoProduto codigo;
    codigo.Unico = q.Fields(0).AsInteger() > 0;
    codigo.ComoODetalhe = q.Fields(1).AsInteger() > 0;
    return codigo;
}
