/*
 * Fills named holes in a statement in one left-to-right scan, copying the text between them
 * unchanged. HoleName decides whether a brace opens a hole, and Fill records each name used so
 * that it can reject values left over at the end.
 */
#include "runtime/SqlTemplate.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace {

bool IsNameChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || c == QLatin1Char('_');
}

// The length of the name of a hole opening at from, 0 when no hole opens there.
qsizetype HoleName(const QString& text, qsizetype from)
{
    qsizetype end = from + 1;
    while (end < text.size() && IsNameChar(text[end]))
        ++end;
    // An empty name, a character outside the set or a missing closing brace gives 0, so "{}" and
    // "{a}" stay as text.
    return end > from + 1 && end < text.size() && text[end] == QLatin1Char('}') ? end - from - 1 : 0;
}

}  // namespace

QString TSqlTemplate::Fill(const QHash<QString, QString>& values) const
{
    QString filled;
    filled.reserve(FText.size());
    QSet<QString> used;
    qsizetype copied = 0;
    for (qsizetype at = FText.indexOf(QLatin1Char('{')); at >= 0; at = FText.indexOf(QLatin1Char('{'), at + 1)) {
        const qsizetype length = HoleName(FText, at);
        if (length == 0)
            continue;
        const QString name = FText.mid(at + 1, length);
        const auto value = values.constFind(name);
        if (value == values.cend())
            throw ESqlTemplate(QStringLiteral("Comando SQL incompleto: {%1} ficou sem valor.").arg(name));
        used.insert(name);
        filled += QStringView(FText).mid(copied, at - copied);
        filled += *value;
        copied = at + length + 2;
        // The loop adds 1, so the search resumes right after the hole: in "A{X}B", at is 1, copied
        // becomes 4 and the next search starts at 4.
        at = copied - 1;
    }
    filled += QStringView(FText).mid(copied);
    QStringList unused;
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        if (!used.contains(value.key()))
            unused << value.key();
    if (!unused.isEmpty()) {
        // QHash has no fixed order, so sorting keeps the message the same from run to run.
        std::sort(unused.begin(), unused.end());
        throw ESqlTemplate(
            QStringLiteral("Comando SQL: %1 não tem lugar no texto.").arg(unused.join(QStringLiteral(", "))));
    }
    return filled;
}
