#include "runtime/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "runtime/Errors.h"

QHash<QString, QString> ReadIniFile(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            values.insert(section + QLatin1Char('/') + line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return values;
}

namespace {

void ApplyChange(QStringList& lines, const TIniChange& change)
{
    int sectionEnd = -1;   // after the last line of the section, once it is found
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            inSection = trimmed.mid(1, trimmed.size() - 2).trimmed().compare(change.Section, Qt::CaseInsensitive) == 0;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (!trimmed.isEmpty())
            sectionEnd = i + 1;
        const int eq = trimmed.indexOf(QLatin1Char('='));
        if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')) || eq <= 0
            || trimmed.left(eq).trimmed().compare(change.Key, Qt::CaseInsensitive) != 0)
            continue;
        if (change.Value)
            lines[i] = change.Key + QLatin1Char('=') + *change.Value;
        else
            lines.removeAt(i);
        return;
    }
    if (!change.Value)
        return;
    const QString line = change.Key + QLatin1Char('=') + *change.Value;
    if (sectionEnd >= 0) {
        lines.insert(sectionEnd, line);
    } else {
        if (!lines.isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + change.Section + QLatin1Char(']') << line;
    }
}

}  // namespace

void WriteIniValues(const QString& path, const std::vector<TIniChange>& changes)
{
    QStringList lines;
    QFile old(path);
    if (old.open(QIODevice::ReadOnly | QIODevice::Text))
        lines = QString::fromUtf8(old.readAll()).split(QLatin1Char('\n'));
    old.close();
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    for (const TIniChange& change : changes)
        ApplyChange(lines, change);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw Exception(QStringLiteral("O arquivo de configurações %1 não pôde ser gravado: %2")
                            .arg(path, file.errorString()));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        throw Exception(QStringLiteral("O arquivo de configurações %1 não pôde ser gravado: %2")
                            .arg(path, file.errorString()));
}

void WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value)
{
    WriteIniValues(path, {{section, key, value}});
}
