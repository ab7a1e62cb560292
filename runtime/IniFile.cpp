#include "runtime/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <functional>

#include "runtime/Errors.h"

namespace {

// The file's bytes, read in one piece into one buffer (a buffer grown on the way would
// leave its earlier bytes behind). A line's carriage return goes with its blanks.
QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    QByteArray bytes(file.size(), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), bytes.size());
    bytes.truncate(read < 0 ? 0 : qsizetype(read));
    return bytes;
}

// Each value of the file, by "section/key" in lower case, to Take, which may keep or
// overwrite it. Every other copy of the file's text made here is overwritten before it
// goes, since the file may hold the password.
void ReadValues(const QString& path, const std::function<void(const QString& key, QString& value)>& Take)
{
    QByteArray bytes = ReadWhole(path);
    QString text = QString::fromUtf8(bytes);
    ApagaBytes(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    ApagaTexto(text);
    QString section;
    for (QString& raw : lines) {
        QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
        } else if (!line.startsWith(QLatin1Char(';')) && !line.startsWith(QLatin1Char('#'))) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0) {
                QString value = line.mid(eq + 1).trimmed();
                Take(section + QLatin1Char('/') + line.left(eq).trimmed().toLower(), value);
                ApagaTexto(value);
            }
        }
        // A line that needed no trimming shares its characters with raw until emptied.
        ApagaTexto(line);
        ApagaTexto(raw);
    }
}

bool Secret(const QString& key)
{
    return key.endsWith(QLatin1String("/senha"));
}

}  // namespace

QHash<QString, QString> ReadIniFile(const QString& path)
{
    QHash<QString, QString> values;
    ReadValues(path, [&values](const QString& key, QString& value) {
        if (!Secret(key))
            values.insert(key, value);
    });
    return values;
}

TSegredo ReadIniSecret(const QString& path, const QString& key)
{
    TSegredo secret;
    ReadValues(path, [&](const QString& found, QString& value) {
        if (found == key)
            secret = TSegredo::DoTexto(value);
    });
    return secret;
}

namespace {

void ApplyChange(QStringList& lines, const TIniChange& change)
{
    int sectionEnd = -1;  // after the last line of the section, once it is found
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
        ApagaTexto(lines[i]);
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
    // The file may hold the password: every copy of its text made here is overwritten
    // before it goes, and neither file is buffered.
    QStringList lines;
    if (QFile::exists(path)) {
        QByteArray bytes = ReadWhole(path);
        QString text = QString::fromUtf8(bytes);
        ApagaBytes(bytes);
        lines = text.split(QLatin1Char('\n'));
        ApagaTexto(text);
    }
    const auto wipe = [&lines] {
        for (QString& line : lines)
            ApagaTexto(line);
    };
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    for (const TIniChange& change : changes)
        ApplyChange(lines, change);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered)) {
        wipe();
        throw Exception(
            QStringLiteral("O arquivo de configurações %1 não pôde ser gravado: %2").arg(path, file.errorString()));
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The last line's end from an empty last line, so that the text is made in one piece.
    lines << QString();
    QString text = lines.join(QLatin1Char('\n'));
    wipe();
    QByteArray bytes = text.toUtf8();
    ApagaTexto(text);
    file.write(bytes);
    ApagaBytes(bytes);
    if (!file.commit())
        throw Exception(
            QStringLiteral("O arquivo de configurações %1 não pôde ser gravado: %2").arg(path, file.errorString()));
}

void WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value)
{
    WriteIniValues(path, {{section, key, value}});
}
