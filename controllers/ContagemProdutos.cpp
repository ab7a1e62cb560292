/*
 * Counts products through one helper that reads the first field of the first row as an int;
 * COUNT(*) gives a row even when the table is empty.
 */
#include "controllers/ContagemProdutos.h"

#include "db/IBQuery.h"

namespace {

int Conta(TIBDatabase& banco, const QString& sql)
{
    TIBQuery q(&banco);
    q.SQL().SetText(sql);
    q.Open();
    return int(q.Fields(0).AsInteger());
}

}  // namespace

int FContaProdutos(TIBDatabase& Banco)
{
    return Conta(Banco, QStringLiteral("SELECT COUNT(*) FROM PRODUTO"));
}

int FContaProdutosSemDetalhe(TIBDatabase& Banco)
{
    return Conta(Banco, QStringLiteral("SELECT COUNT(*) FROM PRODUTO P WHERE NOT EXISTS "
                                       "(SELECT 1 FROM PRODUTODETALHE D WHERE D.CODPROD = P.CODPROD)"));
}
