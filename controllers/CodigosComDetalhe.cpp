/*
 * Tells from memory whether a product code has its detail row. The constructor loads and sorts the
 * stored codes; TemOuMarca searches those, then the codes it has marked itself.
 */
#include "controllers/CodigosComDetalhe.h"

#include <algorithm>

#include "db/IBQuery.h"

TCodigosComDetalhe::TCodigosComDetalhe(TIBDatabase& db)
{
    TIBQuery q(&db);
    q.SetUnidirectional(true);
    q.SQL().SetText(QStringLiteral("SELECT PRODUTODETALHE.CODPROD FROM PRODUTODETALHE"));
    q.Open();
    const TField codigo = q.Fields(0);
    while (!q.Eof()) {
        FLidos.push_back(Chave(codigo.AsString()));
        q.Next();
    }
    std::sort(FLidos.begin(), FLidos.end());
    FLidos.shrink_to_fit();
}

std::string TCodigosComDetalhe::Chave(const QString& codigo)
{
    int n = codigo.size();
    while (n > 0 && codigo.at(n - 1) == QLatin1Char(' '))
        --n;
    return codigo.left(n).toStdString();
}

bool TCodigosComDetalhe::TemOuMarca(const QString& codigo)
{
    std::string chave = Chave(codigo);
    if (std::binary_search(FLidos.begin(), FLidos.end(), chave))
        return true;
    // The insertion fails for a code already marked, so an unlisted code gives false once, then
    // true.
    return !FInseridos.insert(std::move(chave)).second;
}
