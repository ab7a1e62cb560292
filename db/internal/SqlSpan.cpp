/*
 * Classifies the text at one position by its first one or two characters, so that a scanner can go
 * on from End without looking inside quotes or comments.
 */
#include "db/internal/SqlSpan.h"

TSqlSpan SqlSpanAt(const QString& sql, int at)
{
    const int n = sql.size();
    const QChar c = sql.at(at);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = at + 1;
        while (j < n) {
            if (sql.at(j) == c) {
                if (j + 1 < n && sql.at(j + 1) == c) {
                    // In 'a''b' asked about at 0, the quotes at 2 and 3 are skipped together and
                    // End is 6.
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        return {TSqlSpan::TKind::Quoted, j < n ? j + 1 : n};
    }
    const bool pair = at + 1 < n;
    if (pair && c == QLatin1Char('-') && sql.at(at + 1) == QLatin1Char('-')) {
        const int j = sql.indexOf(QLatin1Char('\n'), at);
        return {TSqlSpan::TKind::Comment, j < 0 ? n : j};
    }
    if (pair && c == QLatin1Char('/') && sql.at(at + 1) == QLatin1Char('*')) {
        const int j = sql.indexOf(QStringLiteral("*/"), at + 2);
        return {TSqlSpan::TKind::Comment, j < 0 ? n : j + 2};
    }
    return {TSqlSpan::TKind::Code, at + 1};
}
