/*
 * Writes corrected products as CSV lines straight to a device that the caller owns and must keep
 * alive. The constructor writes the header, so it must run when the output is still empty; each
 * ProdutoCorrigido call then adds its lines. Both follow ColunasImposto, which keeps titles and
 * values in the same order.
 */
#include "cli/Relatorio.h"

#include <QIODevice>
#include <QStringList>

#include "controllers/ColunasImposto.h"

namespace {

QString Campo(const QString& valor)
{
    // Quotes are added only where needed, with inner ones doubled: a;"b" becomes "a;""b""".
    if (!valor.contains(QLatin1Char(';')) && !valor.contains(QLatin1Char('"')) && !valor.contains(QLatin1Char('\n'))
        && !valor.contains(QLatin1Char('\r')))
        return valor;
    QString aspas = valor;
    aspas.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + aspas + QLatin1Char('"');
}

QString SimNao(bool valor)
{
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

}  // namespace

TRelatorioCsv::TRelatorioCsv(QIODevice& Saida, bool pSimulacao) : FSaida(Saida), FSimulacao(pSimulacao)
{
    QStringList cabecalho{QStringLiteral("CODPROD"), QStringLiteral("DETALHE_INSERIDO")};
    for (const TColunaImposto& c : ColunasImposto())
        cabecalho << QLatin1String(c.Coluna) + QStringLiteral("_ANTES") << QLatin1String(c.Coluna) + QStringLiteral("_DEPOIS");
    cabecalho << QStringLiteral("SIMULACAO");
    EscreveLinha(cabecalho);
}

void TRelatorioCsv::ProdutoCorrigido(const TProdutoCorrigido& Produto)
{
    for (const TLinhaCorrigida& linha : Produto.Linhas) {
        QStringList campos{Campo(Produto.CodProd), SimNao(true)};
        // A missing side still yields an empty field, so that each line has as many columns as the
        // header.
        for (std::size_t c = 0; c < ColunasImposto().size(); ++c)
            campos << Campo(linha.TemAntes ? linha.Antes[c].DisplayText() : QString())
                   << Campo(linha.TemDepois ? linha.Depois[c].DisplayText() : QString());
        campos << SimNao(FSimulacao);
        EscreveLinha(campos);
    }
}

void TRelatorioCsv::EscreveLinha(const QStringList& Campos)
{
    FSaida.write((Campos.join(QLatin1Char(';')) + QLatin1Char('\n')).toUtf8());
}
