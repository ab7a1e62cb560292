/*
 * Builds the reports' CSV a line at a time, each ending in a line feed.
 */
#include "journal/Csv.h"

#include <QIODevice>

QString CampoCsv(const QString& Valor)
{
    if (!Valor.contains(QLatin1Char(';')) && !Valor.contains(QLatin1Char('"')) && !Valor.contains(QLatin1Char('\n'))
        && !Valor.contains(QLatin1Char('\r')))
        return Valor;
    QString aspas = Valor;
    // Inner quotes are doubled first, so a"b;c becomes "a""b;c".
    aspas.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + aspas + QLatin1Char('"');
}

QString SimNao(bool Valor)
{
    return Valor ? QStringLiteral("S") : QStringLiteral("N");
}

void EscreveLinhaCsv(QIODevice& Saida, const QStringList& Campos)
{
    // Nothing is quoted here: free text must have gone through CampoCsv already.
    Saida.write((Campos.join(QLatin1Char(';')) + QLatin1Char('\n')).toUtf8());
}
