/*
 * Runs one UPDATE that assigns the 104 positioned columns of the row whose CODPROD is the record's
 * FCodProd.
 */
#include <QStringList>

#include "db/IBQuery.h"
#include "records/Produto.h"
#include "records/ProdutoColunas.h"
#include "runtime/SqlLiterals.h"

bool TConverteProduto::AtualizaProduto()
{
    QStringList Atribuicoes;
    for (const TColunaProduto* Coluna : ColunasDaAtualizacao())
        Atribuicoes << QLatin1String(Coluna->TokenAtualizacao) + QLatin1Char('=') + ValorSql(*Coluna, *this);

    QDestino->SQL().SetText(QStringLiteral("Update Produto SET ") + Atribuicoes.join(QStringLiteral(", "))
                            + QStringLiteral(" Where Produto.CODPROD = ") + QuotedStr(FCodProd));
    QDestino->ExecSQL();
    // Comes last because both the assignments and the key are read from the record's fields.
    LimpaVariavel();
    return true;
}
