/*
 * Ties each tax column to its parameter and its record getter in one constant table, and derives
 * from it the column list and the UPDATE text. The correction block numbers its B and D variables
 * by position in this table, so its SQL and the reading of its answers depend on the same order.
 */
#include "controllers/ColunasImposto.h"

#include <QStringList>

#include "records/Produto.h"

namespace {

using V = TValorColuna;
using P = TConverteProduto;

// Both names are spelled out because the parameter is not always P plus the column: ALIQICMSREG00
// is set by PALIQICMS, ALIQICMSPDV by PALIQPDV.
const std::array<TColunaImposto, 7> kColunas = {{
    {"CODTRIBUT00", "PCODTRIBUT00", [](const char* n, const P& p) { return V::DeTexto(n, p.CodTribut00()); }},
    {"SUBSTRIB", "PSUBSTRIB", [](const char* n, const P& p) { return V::DeTexto(n, p.SubsTrib()); }},
    {"LUCROSUBSTRIB", "PLUCROSUBSTRIB", [](const char* n, const P& p) { return V::DeNumero(n, p.LucroSubStrib()); }},
    {"ALIQICMSREG00", "PALIQICMS", [](const char* n, const P& p) { return V::DeNumero(n, p.AliqIcmsReg00()); }},
    {"BASEICMSREG00", "PBASEICMS", [](const char* n, const P& p) { return V::DeNumero(n, p.BaseIcmsReg00()); }},
    {"ALIQICMSPDV", "PALIQPDV", [](const char* n, const P& p) { return V::DeNumero(n, p.AliqIcmsPdv()); }},
    {"ALIQISS", "PALIQISS", [](const char* n, const P& p) { return V::DeNumero(n, p.AliqIss()); }},
}};

}  // namespace

const std::array<TColunaImposto, 7>& ColunasImposto()
{
    return kColunas;
}

QString ListaColunasImposto(const QString& Prefixo)
{
    QStringList colunas;
    for (const TColunaImposto& c : kColunas)
        colunas << Prefixo + QLatin1String(c.Coluna);
    return colunas.join(QStringLiteral(", "));
}

QString AtualizaColunasImposto(const QString& Onde)
{
    QStringList atribuicoes;
    for (const TColunaImposto& c : kColunas)
        atribuicoes << QStringLiteral("PRODUTO.%1 = :%2").arg(QLatin1String(c.Coluna), QLatin1String(c.Parametro));
    // Onde goes in verbatim and must not be empty, or the statement ends at WHERE. Callers may
    // carry more than a condition in it, as the block does with "CURRENT OF LINHA RETURNING ...".
    return QStringLiteral("UPDATE PRODUTO SET ") + atribuicoes.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
           + Onde;
}
