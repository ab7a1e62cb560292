/*
 * Counts the edits that separate two texts and turns the count into a ratio, where 1 means equal
 * and 0 means nothing in common. The ratio divides by the longer length, which the count cannot
 * exceed.
 */
#include "conversion/classConversao.h"

#include "runtime/TextUtils.h"

#include <algorithm>
#include <vector>

int TConversao::CalculaDiferencaStrings(const QString& Str1, const QString& Str2)
{
    const bool firstIsLonger = Str1.size() >= Str2.size();
    QStringView a = firstIsLonger ? QStringView(Str1) : QStringView(Str2);
    QStringView b = firstIsLonger ? QStringView(Str2) : QStringView(Str1);

    // b is the shorter text, so while it has characters left a has some too, and front() is valid
    // on both.
    while (!b.isEmpty() && a.front() == b.front()) {
        a = a.mid(1);
        b = b.mid(1);
    }
    while (!b.isEmpty() && a.back() == b.back()) {
        a.chop(1);
        b.chop(1);
    }
    if (b.isEmpty())
        return int(a.size());

    const qsizetype m = a.size();
    const qsizetype n = b.size();
    std::vector<int> d(std::size_t(n) + 1);
    for (qsizetype j = 0; j <= n; ++j)
        d[std::size_t(j)] = int(j);

    // One row of the edit table, rewritten left to right; prev holds the cell diagonally
    // above. A swap of neighbours costs what the diagonal costs, not the cell two back.
    for (qsizetype i = 1; i <= m; ++i) {
        // d[0] is not updated; column 0 of this row lives in cost (i) and its diagonal in prev (i
        // - 1).
        int prev = int(i - 1);
        int cost = int(i);
        const QChar ai = a.at(i - 1);
        for (qsizetype j = 1; j <= n; ++j) {
            const QChar bj = b.at(j - 1);
            // "ab" against "ba" gives 1: the swap at i = 2, j = 2 takes the diagonal 1, so the
            // ratio is 1 - 1/2 = 0.5.
            const bool swapped = i > 1 && j > 1 && ai == b.at(j - 2) && a.at(i - 2) == bj;
            if (ai == bj || swapped)
                cost = prev;
            else
                cost = 1 + std::min({cost, prev, d[std::size_t(j)]});
            prev = d[std::size_t(j)];
            d[std::size_t(j)] = cost;
        }
    }
    return d[std::size_t(n)];
}

double TConversao::RetornaSimilaridadeStrings(const QString& Str1, const QString& Str2, bool IgnoreCase)
{
    const qsizetype longest = std::max(Str1.size(), Str2.size());
    // Two empty texts count as equal, which also avoids dividing by zero.
    if (longest == 0)
        return 1.0;
    const int distance = IgnoreCase ? CalculaDiferencaStrings(LowerCase(Str1), LowerCase(Str2))
                                    : CalculaDiferencaStrings(Str1, Str2);
    return 1.0 - double(distance) / double(longest);
}
