/*
 * Reads and edits an INI file as plain lines of text. ReadIniFile flattens it into a map, while
 * WriteIniValue changes or adds one line and writes the whole text back through a temporary file.
 * Both trim lines and ignore case in section and key names, and they must keep agreeing on this
 * for a written value to be found again.
 */
#include "runtime/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "runtime/Errors.h"

QHash<QString, QString> ReadIniFile(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    // A file that exists but cannot be opened also reads as empty, without an error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Comment marks count only at the start of a line, so a ";" inside a value stays part of
        // it.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // A line with no "=" or with nothing before it is skipped. When a key is repeated in a
        // section, the later line replaces the earlier one.
        if (eq > 0)
            values.insert(section + QLatin1Char('/') + line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return values;
}

void WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value)
{
    QStringList lines;
    QFile old(path);
    if (old.open(QIODevice::ReadOnly | QIODevice::Text))
        lines = QString::fromUtf8(old.readAll()).split(QLatin1Char('\n'));
    old.close();
    // Trailing blank lines go first, so the file ends in a single line break however often it is
    // rewritten.
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();

    const QString line = key + QLatin1Char('=') + value;
    int sectionEnd = -1;   // after the last line of the section, once it is found
    bool inSection = false;
    bool written = false;
    for (int i = 0; i < lines.size() && !written; ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            inSection = trimmed.mid(1, trimmed.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            // Set at the header too, so that a section with no lines has a place for its first
            // key.
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        // Blank lines do not move the end: a new key lands right below the section's last text,
        // before the gap that separates it from the next section.
        if (!trimmed.isEmpty())
            sectionEnd = i + 1;
        const int eq = trimmed.indexOf(QLatin1Char('='));
        if (eq > 0 && trimmed.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = line;
            written = true;
        }
    }
    if (!written) {
        if (sectionEnd >= 0) {
            lines.insert(sectionEnd, line);
        } else {
            if (!lines.isEmpty())
                lines << QString();
            lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
        }
    }

    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failure on
    // the way leaves the old settings intact.
    QSaveFile file(path);
    const bool existed = QFile::exists(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw Exception(QStringLiteral("O arquivo de configurações %1 não pôde ser gravado: %2")
                            .arg(path, file.errorString()));
    // Done before the text is written, so a password is not exposed meanwhile.
    if (!existed)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // An earlier write error makes commit fail as well, so this one check covers both.
    if (!file.commit())
        throw Exception(QStringLiteral("O arquivo de configurações %1 não pôde ser gravado: %2")
                            .arg(path, file.errorString()));
}
