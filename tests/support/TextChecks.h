#pragma once
// Checks on a normaliser's result, shared by the seeded property test and the fuzz target.
#include <QString>

#include <algorithm>

inline bool HasAnyOf(const QString& s, const char* chars)
{
    for (const char* c = chars; *c; ++c) {
        if (s.contains(QLatin1Char(*c)))
            return true;
    }
    return false;
}

inline bool AllDigits(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}
