/*
 * Keeps key=value lines in order; reading and writing find a key through the same search.
 */
#include "runtime/StringList.h"

int TStringList::IndexOfName(const QString& key) const
{
    // Lines without "=" never match, and the first of duplicate keys wins.
    for (int i = 0; i < FLines.size(); ++i) {
        const int eq = FLines[i].indexOf(QLatin1Char('='));
        if (eq >= 0 && FLines[i].left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Values(const QString& key) const
{
    const int i = IndexOfName(key);
    if (i < 0)
        return QString();
    // From "a=b=c", key "a" yields "b=c".
    return FLines[i].mid(FLines[i].indexOf(QLatin1Char('=')) + 1);
}

void TStringList::SetValues(const QString& key, const QString& value)
{
    const int i = IndexOfName(key);
    // One line goes at most, so a later duplicate becomes the match.
    if (value.isEmpty()) {
        if (i >= 0)
            FLines.removeAt(i);
        return;
    }
    const QString line = key + QLatin1Char('=') + value;
    if (i >= 0)
        FLines[i] = line;
    else
        FLines.append(line);
}
