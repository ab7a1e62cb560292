/*
 * Shows and compares column values according to their kind. Values of different kinds are never
 * equal, and decimals compare by their digits, so "1.0" and "1.00" differ.
 */
#include "db/FieldValue.h"

#include <cstring>

#include "runtime/NumberText.h"

QString TFieldValue::DisplayText() const
{
    switch (Kind) {
    case TKind::Null:
        return QString();
    case TKind::Text:
        return Text;
    case TKind::Integer:
        return QString::number(Integer);
    case TKind::Decimal: {
        // Works on a copy, since Text must keep its "." for writing back.
        QString shown = Text;
        return shown.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
    }
    case TKind::Float:
        return FloatToStr(Float);
    }
    return QString();
}

bool TFieldValue::Identical(const TFieldValue& o) const
{
    if (Kind == TKind::Float && o.Kind == TKind::Float)
        return std::memcmp(&Float, &o.Float, sizeof Float) == 0;
    return *this == o;
}

bool TFieldValue::operator==(const TFieldValue& o) const
{
    if (Kind != o.Kind)
        return false;
    switch (Kind) {
    case TKind::Null:
        return true;
    case TKind::Text:
    case TKind::Decimal:
        return Text == o.Text;
    case TKind::Integer:
        return Integer == o.Integer;
    case TKind::Float:
        // NaN is unequal even to itself, so two NaNs are matched explicitly; otherwise an
        // untouched value would look changed.
        return Float == o.Float || (Float != Float && o.Float != o.Float);
    }
    return false;
}
