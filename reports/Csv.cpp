/*
 * Turns values into CSV fields and joins them into lines. A field passes two steps in a fixed
 * order, the formula guard and then the quoting, and EscreveLinhaCsv adds the separators without
 * looking inside the fields.
 */
#include "reports/Csv.h"

#include <QIODevice>
#include <cmath>

#include "db/FieldValue.h"

namespace {

QString Aspas(const QString& Valor)
{
    // A field holding a;"b" comes out as "a;""b""", while a plain one is returned unchanged.
    if (!Valor.contains(QLatin1Char(';')) && !Valor.contains(QLatin1Char('"')) && !Valor.contains(QLatin1Char('\n'))
        && !Valor.contains(QLatin1Char('\r')))
        return Valor;
    QString aspas = Valor;
    aspas.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + aspas + QLatin1Char('"');
}

bool PareceFormula(const QString& Valor)
{
    return !Valor.isEmpty() && QStringLiteral("=+-@\t\r").contains(Valor.front());
}

}  // namespace

QString CampoCsv(const QString& Valor)
{
    // The guard goes in before the quoting, so that it ends up inside the quotes: =A1;B1 becomes
    // "'=A1;B1".
    return Aspas(PareceFormula(Valor) ? QLatin1Char('\'') + Valor : Valor);
}

QString CampoCsv(const TFieldValue& Valor)
{
    using K = TFieldValue::TKind;
    // The column's kind decides, not the text: -5 from a Decimal stays -5, from a text column it
    // becomes '-5. Infinities and NaN are treated as text.
    const bool numero = Valor.Kind == K::Integer || Valor.Kind == K::Decimal
                        || (Valor.Kind == K::Float && std::isfinite(Valor.Float));
    return numero ? Aspas(Valor.DisplayText()) : CampoCsv(Valor.DisplayText());
}

QString SimNao(bool Valor)
{
    return Valor ? QStringLiteral("S") : QStringLiteral("N");
}

void EscreveLinhaCsv(QIODevice& Saida, const QStringList& Campos)
{
    // Campos must already be CSV fields: a raw ";" in one would split it in two.
    Saida.write((Campos.join(QLatin1Char(';')) + QLatin1Char('\n')).toUtf8());
}
