/*
 * Reads the active triggers of the two tables in one query and folds their types into two flags,
 * both false when no trigger matches.
 */
#include "controllers/GatilhosCorrecao.h"

#include "db/IBQuery.h"

TGatilhosCorrecao GatilhosCorrecao(TIBDatabase& Banco)
{
    TIBQuery q(&Banco);
    q.SQL().SetText(QStringLiteral("SELECT RDB$RELATION_NAME, RDB$TRIGGER_TYPE FROM RDB$TRIGGERS "
                                   "WHERE RDB$RELATION_NAME IN ('PRODUTO', 'PRODUTODETALHE') "
                                   "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"));
    TGatilhosCorrecao gatilhos;
    for (q.Open(); !q.Eof(); q.Next()) {
        const std::int64_t tipo = q.Fields(1).AsInteger();
        // Firebird can pad system names with blanks, hence the trim; the WHERE leaves only
        // PRODUTODETALHE for the else.
        if (q.Fields(0).AsString().trimmed() == QLatin1String("PRODUTO"))
            gatilhos.ProdutoNaAlteracao = gatilhos.ProdutoNaAlteracao || DisparaEm(tipo, TEventoGatilho::Alteracao);
        else
            gatilhos.DetalheNaInclusao = gatilhos.DetalheNaInclusao || DisparaEm(tipo, TEventoGatilho::Inclusao);
    }
    return gatilhos;
}
