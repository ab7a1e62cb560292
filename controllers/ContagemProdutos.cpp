/*
 * Counts PRODUTO rows, and those lacking a detail row, with one single-value query each. The
 * combined count runs both inside a transaction it opens and ends itself, unless one is already
 * active.
 */
#include "controllers/ContagemProdutos.h"

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"

namespace {

int Conta(TIBDatabase& banco, const QString& sql)
{
    TIBQuery q(&banco);
    q.SQL().SetText(sql);
    q.Open();
    // COUNT(*) gives one row even for an empty table, so the first field is read without an end
    // check.
    return int(q.Fields(0).AsInteger());
}

}  // namespace

TContagemProdutos ContaEmLeituraCurta(TIBDatabase& Banco)
{
    TIBTransaction& transacao = Banco.DefaultTransaction();
    if (transacao.Active())
        return {ContaProdutos(Banco), ContaProdutosSemDetalhe(Banco)};
    // Read-only again for the next start only: the run's transaction writes.
    struct TSoLeitura {
        TIBTransaction& Transacao;
        explicit TSoLeitura(TIBTransaction& t) : Transacao(t) { Transacao.SetReadOnly(true); }
        ~TSoLeitura()
        {
            // Restored before the rollback, so that a rollback that throws cannot leave the next
            // start read-only.
            Transacao.SetReadOnly(false);
            try {
                // Still active only when a count or the commit threw; after a normal commit there
                // is nothing to roll back.
                if (Transacao.Active())
                    Transacao.Rollback();
            } catch (const std::exception&) {
                // A lost connection has ended the transaction with it.
            }
        }
    } soLeitura(transacao);
    transacao.StartTransaction();
    const TContagemProdutos contagem{ContaProdutos(Banco), ContaProdutosSemDetalhe(Banco)};
    transacao.Commit();
    return contagem;
}

int ContaProdutos(TIBDatabase& Banco)
{
    return Conta(Banco, QStringLiteral("SELECT COUNT(*) FROM PRODUTO"));
}

int ContaProdutosSemDetalhe(TIBDatabase& Banco)
{
    // NOT EXISTS counts a product row once, whatever the detail table holds; a NULL CODPROD equals
    // no detail row, so it counts as lacking one.
    return Conta(Banco, QStringLiteral("SELECT COUNT(*) FROM PRODUTO P WHERE NOT EXISTS "
                                       "(SELECT 1 FROM PRODUTODETALHE D WHERE D.CODPROD = P.CODPROD)"));
}
