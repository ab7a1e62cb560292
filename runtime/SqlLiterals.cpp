/*
 * Turns values into SQL literal text; the column overload checks for a finite value before the
 * plain conversion.
 */
#include "runtime/SqlLiterals.h"

#include "runtime/Errors.h"
#include "runtime/NumberText.h"

#include <cmath>

QString QuotedStr(const QString& s)
{
    QString inner = s;
    // Doubling keeps an inner quote from ending the literal: d'água becomes 'd''água'.
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString SqlNumber(double v)
{
    return FloatToStr(v).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString SqlNumber(double v, const QString& column)
{
    if (!std::isfinite(v))
        throw EConvertError(QStringLiteral("O valor de %1 não é um número finito (%2).").arg(column, FloatToStr(v)));
    return SqlNumber(v);
}

QString SqlInteger(int64_t v)
{
    return QString::number(v);
}
