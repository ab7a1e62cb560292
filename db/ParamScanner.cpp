#include "db/ParamScanner.h"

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
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name runs to its closing quote; a doubled quote stays inside.
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int end = j < n ? j + 1 : n;
            out.Sql += sql.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.Sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.Sql += sql.mid(i, j - i);
            i = j;
        } else if (!named && c == QLatin1Char('?')) {
            out.Markers.append(QString::number(out.Markers.size() + 1));
            out.Sql += c;
            ++i;
        } else if (named && c == QLatin1Char(':') && i + 1 < n && IsNameChar(sql.at(i + 1))) {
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

} // namespace

TScannedSql ScanParams(const QString& sql)
{
    return Scan(sql, true);
}

TScannedSql ScanPositionalParams(const QString& sql)
{
    return Scan(sql, false);
}
