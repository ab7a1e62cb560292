#include "records/ValorColuna.h"

#include "runtime/NumberText.h"
#include "runtime/SqlLiterals.h"

QString TValorColuna::Literal() const
{
    switch (Tipo) {
    case TTipo::Texto:
        return QuotedStr(Texto);
    case TTipo::Inteiro:
        return SqlInteger(Inteiro);
    case TTipo::Numero:
        return SqlNumber(Numero, QLatin1String(Coluna));
    }
    return QString();
}

double TValorColuna::NumeroDoLiteral() const
{
    TFormatSettings point;
    point.DecimalSeparator = QLatin1Char('.');
    double value = Numero;
    // Infinities and NaN have no literal the database reads; they stay as they are.
    TryStrToFloat(SqlNumber(Numero), value, point);
    return value;
}
