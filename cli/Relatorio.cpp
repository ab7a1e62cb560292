#include "cli/Relatorio.h"

#include <QStringList>

#include "cli/Correcao.h"

namespace {

QString Campo(const QString& valor)
{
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

QByteArray FTextoRelatorio(const std::vector<TLinhaRelatorio>& Linhas, bool pSimulacao)
{
    QStringList cabecalho{QStringLiteral("CODPROD"), QStringLiteral("DETALHE_INSERIDO")};
    for (const char* coluna : kColunasProduto)
        cabecalho << QLatin1String(coluna) + QStringLiteral("_ANTES") << QLatin1String(coluna) + QStringLiteral("_DEPOIS");
    cabecalho << QStringLiteral("SIMULACAO");

    QString texto = cabecalho.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (const TLinhaRelatorio& linha : Linhas) {
        QStringList campos{Campo(linha.CodProd), SimNao(linha.DetalheInserido)};
        for (std::size_t c = 0; c < kColunasProduto.size(); ++c)
            campos << Campo(linha.Antes[c]) << Campo(linha.Depois[c]);
        campos << SimNao(pSimulacao);
        texto += campos.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return texto.toUtf8();
}
