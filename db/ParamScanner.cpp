/*
 * Both public scans share one pass that copies the text while collecting markers; the flag chooses
 * whether a colon with a name or a bare question mark counts as one.
 */
#include "db/ParamScanner.h"

#include "db/internal/SqlSpan.h"

namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

TScannedSql Scan(const QString& sql, bool named)
{
    TScannedSql out;
    out.Sql.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const TSqlSpan span = SqlSpanAt(sql, i);
        // Quoted texts and comments are copied whole, so a colon or question mark inside them is
        // never examined.
        if (span.Kind != TSqlSpan::TKind::Code) {
            out.Sql += sql.mid(i, span.End - i);
            i = span.End;
        } else if (!named && c == QLatin1Char('?')) {
            out.Markers.append(QString::number(out.Markers.size() + 1));
            out.Sql += c;
            ++i;
        } else if (named && c == QLatin1Char(':') && i + 1 < n && IsNameChar(sql.at(i + 1))) {
            // A colon with no name character right after it does not get here and is copied as
            // plain text. "A = :id" becomes "A = ?" with the marker "ID".
            int j = i + 1;
            while (j < n && IsNameChar(sql.at(j)))
                ++j;
            out.Markers.append(sql.mid(i + 1, j - i - 1).toUpper());
            out.Sql += QLatin1Char('?');
            i = j;
        } else {
            out.Sql += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

TScannedSql ScanParams(const QString& sql)
{
    return Scan(sql, true);
}

TScannedSql ScanPositionalParams(const QString& sql)
{
    return Scan(sql, false);
}
