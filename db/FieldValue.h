#pragma once

#include <QString>
#include <cstdint>

// A column's value as the database returned it, kept exactly, so that it can be shown,
// compared and written back as it was.
struct TFieldValue {
    enum class TKind { Null, Text, Integer, Decimal, Float };

    TKind Kind = TKind::Null;
    QString Text;         // Text; Decimal: its digits with "." before the decimal places
    int64_t Integer = 0;  // Integer: a whole number column (no decimal places)
    double Float = 0;     // Float

    // The value as a field reads as text: numbers with the settings' decimal separator and
    // floating values in their 15-digit general format; NULL as empty text.
    QString DisplayText() const;

    bool operator==(const TFieldValue& o) const;
    bool operator!=(const TFieldValue& o) const { return !(*this == o); }
    // The same value to the bit: equality takes -0.0 for 0.0, which would not write back
    // what was there.
    bool Identical(const TFieldValue& o) const;
};
