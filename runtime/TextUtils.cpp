#include "runtime/TextUtils.h"

#include <algorithm>

namespace {

bool IsTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

}  // namespace

QString Trim(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && IsTrimmed(s.at(first)))
        ++first;
    while (last > first && IsTrimmed(s.at(last - 1)))
        --last;
    return s.mid(first, last - first);
}

QString TrimPadding(const QString& s)
{
    qsizetype last = s.size();
    while (last > 0 && s.at(last - 1) == QLatin1Char(' '))
        --last;
    return s.left(last);
}

QString UpperCase(const QString& s)
{
    QString result = s;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

QString LowerCase(const QString& s)
{
    QString result = s;
    for (QChar& c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return result;
}

QString Copy(const QString& s, int index, int count)
{
    // As the platform does, a start before the first unit counts from the first unit.
    const qsizetype start = index < 1 ? 0 : qsizetype(index) - 1;
    if (count <= 0 || start >= s.size())
        return QString();
    return s.mid(start, std::min<qsizetype>(count, s.size() - start));
}

// A cut between the two halves of a surrogate pair would leave half a character, which no
// encoder takes: the pair stays out whole.
QString LeftStr(const QString& s, int n)
{
    if (n <= 0)
        return QString();
    if (n < s.size() && s.at(n - 1).isHighSurrogate() && s.at(n).isLowSurrogate())
        --n;
    return s.left(n);
}

QString RightStr(const QString& s, int n)
{
    if (n <= 0)
        return QString();
    const qsizetype first = s.size() - n;
    if (first > 0 && s.at(first).isLowSurrogate() && s.at(first - 1).isHighSurrogate())
        --n;
    return s.right(n);
}
