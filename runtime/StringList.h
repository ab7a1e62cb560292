#pragma once

#include <QString>
#include <QStringList>

// Ordered "key=value" lines. Lookup by key ignores letter case and yields the text after
// the first "="; a key without a line yields empty text.
class TStringList {
public:
    QString Values(const QString& key) const;
    // A non-empty value adds the line (or replaces the key's line); an empty value removes it.
    void SetValues(const QString& key, const QString& value);
    void Add(const QString& line) { FLines.append(line); }
    const QStringList& Lines() const { return FLines; }

private:
    int IndexOfName(const QString& key) const;
    QStringList FLines;
};
