#include "db/internal/OlderEngines.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVersionNumber>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct TSeries {
    QVersionNumber Version;
    QString Root;  // the series' files: configuration, messages, character sets, plugins
};

struct TEngine {
    QString Name;
    QString Module;
};

// Debian's layout: the library is LIBDIR/libfbclient.so.MAJOR.MINOR.PATCH and its series'
// files are in LIBDIR/firebird/MAJOR.MINOR.
TSeries ClientSeries()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const QFileInfo library(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^libfbclient\\.so\\.(\\d+\\.\\d+)")).match(library.fileName());
    if (!m.hasMatch())
        return {};
    return {QVersionNumber::fromString(m.captured(1)),
            library.absolutePath() + QStringLiteral("/firebird/") + m.captured(1)};
}

// A plugin's name is its file's without "lib" and ".so"; the library loads a plugin only
// by its real path (it compares the path it asked for with the file it got).
std::vector<TEngine> Plugins(const QString& root, const QString& pattern)
{
    std::vector<TEngine> plugins;
    const QDir folder(root + QStringLiteral("/plugins"));
    for (const QString& file : folder.entryList({pattern}, QDir::Files))
        plugins.push_back({file.mid(3, file.size() - 6), QFileInfo(folder.filePath(file)).canonicalFilePath()});
    return plugins;
}

// Why the folder could not be used; written once, by UseOlderEngines, before the
// library's first call.
QString Refusal;

bool Refuse(const QString& text)
{
    Refusal = text;
    return false;
}

// Whether what is at path is what kind says and the user's own; nothing there is fine.
// A link is refused, never followed: the tool would write where it points.
bool Owned(const QString& path, mode_t kind)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return true;
    if (S_ISLNK(info.st_mode))
        return Refuse(QStringLiteral("%1 é um link simbólico, que a ferramenta não segue: apague-o, e a ferramenta "
                                     "refaz a pasta na próxima vez")
                          .arg(path));
    if ((info.st_mode & S_IFMT) != kind)
        return Refuse(QStringLiteral("%1 não é %2 comum: apague-o, e a ferramenta refaz a pasta na próxima vez")
                          .arg(path, kind == S_IFDIR ? QStringLiteral("uma pasta") : QStringLiteral("um arquivo")));
    if (info.st_uid != ::geteuid())
        return Refuse(QStringLiteral("%1 é de outro usuário, e a ferramenta só usa uma pasta sua").arg(path));
    return true;
}

// A folder of the user's own, made for the owner alone when missing.
bool OwnFolder(const QString& path)
{
    return Owned(path, S_IFDIR)
           && (QFileInfo(path).isDir() || ::mkdir(QFile::encodeName(path).constData(), 0700) == 0
               || Refuse(QStringLiteral("a pasta %1 não pôde ser criada").arg(path)));
}

// Writes the file only when its text differs: programs started at once find it whole.
bool Place(const QString& path, const QByteArray& text)
{
    if (!Owned(path, S_IFREG))
        return false;
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text)
        return true;
    QSaveFile file(path);
    return (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
           || Refuse(QStringLiteral("%1 não pôde ser gravado").arg(path));
}

QString Names(const std::vector<TEngine>& engines)
{
    QStringList names;
    for (const TEngine& e : engines)
        names << e.Name;
    return names.join(QStringLiteral(", "));
}

bool WriteRoot(const QString& root, const TSeries& client, const std::vector<TEngine>& older)
{
    const QDir clientRoot(client.Root);
    if (!OwnFolder(root) || !OwnFolder(root + QStringLiteral("/intl")))
        return false;
    // Messages, aliases, the port file and the rest are the library's own; the character
    // set module is loaded by its path like a plugin, so it is a copy.
    for (const QString& entry : clientRoot.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (entry == QLatin1String("firebird.conf") || entry == QLatin1String("plugins.conf")
            || entry == QLatin1String("intl"))
            continue;
        const QString link = root + QLatin1Char('/') + entry;
        if (QFileInfo(link).symLinkTarget() != QFileInfo(clientRoot.filePath(entry)).absoluteFilePath()) {
            QFile::remove(link);
            QFile::link(clientRoot.filePath(entry), link);
        }
    }
    const QDir intl(client.Root + QStringLiteral("/intl"));
    for (const QString& file : intl.entryList(QDir::Files)) {
        QFile source(intl.filePath(file));
        if (!source.open(QIODevice::ReadOnly) || !Place(root + QStringLiteral("/intl/") + file, source.readAll()))
            return false;
    }

    const std::vector<TEngine> own = Plugins(client.Root, QStringLiteral("lib*.so"));
    QByteArray plugins;
    for (const std::vector<TEngine>* list : {&own, &older})
        for (const TEngine& p : *list)
            plugins += QStringLiteral("Plugin = %1 {\n\tModule = %2\n}\n").arg(p.Name, p.Module).toUtf8();
    // The library's own list follows, its plugins' folder written out for the same reason.
    QFile clientPlugins(clientRoot.filePath(QStringLiteral("plugins.conf")));
    if (clientPlugins.open(QIODevice::ReadOnly))
        plugins += clientPlugins.readAll().replace(
            "$(dir_plugins)", QFileInfo(clientRoot.filePath(QStringLiteral("plugins"))).canonicalFilePath().toUtf8());
    if (!Place(root + QStringLiteral("/plugins.conf"), plugins))
        return false;

    // The first value of a parameter holds, so the engines come before the library's own
    // configuration, included whole.
    const std::vector<TEngine> ownEngines = Plugins(client.Root, QStringLiteral("libEngine*.so"));
    const QString config =
        QStringLiteral("Providers = Remote, %1, %2, Loopback\ninclude %3\n")
            .arg(Names(ownEngines), Names(older),
                 QFileInfo(clientRoot.filePath(QStringLiteral("firebird.conf"))).canonicalFilePath());
    return !ownEngines.empty() && Place(root + QStringLiteral("/firebird.conf"), config.toUtf8());
}

}  // namespace

void UseOlderEngines()
{
    if (qEnvironmentVariableIsSet("FIREBIRD"))
        return;
    const TSeries client = ClientSeries();
    if (client.Root.isEmpty() || !QFileInfo(client.Root).isDir())
        return;
    std::vector<TEngine> older;
    const QDir firebird(QFileInfo(client.Root).absolutePath());
    for (const QString& series : firebird.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QVersionNumber::fromString(series) < client.Version)
            for (const TEngine& e : Plugins(firebird.filePath(series), QStringLiteral("libEngine*.so")))
                older.push_back(e);
    if (older.empty())
        return;
    // The library finds its character sets only under the very path it was given: the
    // cache's own links (a home on another disk) are resolved first. Below it, the folders
    // are the tool's and no link is followed.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(cache);
    const QString base = QFileInfo(cache).canonicalFilePath();
    if (base.isEmpty()) {
        Refuse(QStringLiteral("a pasta %1 não pôde ser criada").arg(cache));
        return;
    }
    const QString tool = base + QStringLiteral("/corrige-detalhes");
    const QString root = tool + QStringLiteral("/firebird-") + client.Version.toString();
    if (OwnFolder(tool) && WriteRoot(root, client, older))
        qputenv("FIREBIRD", QFile::encodeName(root));
}

QString OlderEnginesRefusal()
{
    return Refusal;
}

#else

void UseOlderEngines() {}

QString OlderEnginesRefusal()
{
    return QString();
}

#endif
