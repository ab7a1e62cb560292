/*
 * Turns what the system reports about a path into a reason in words, where an empty string means
 * no objection. Status asks stat or lstat, and the reason functions read errno or the file mode it
 * leaves. WriteTargetRefusal runs those checks in sequence and then compares the path with the
 * protected files, by inode and by name.
 */
#include "runtime/PathChecks.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

bool Status(const QString& path, struct stat& info, bool followLink)
{
    // stat describes what a link leads to, lstat the link itself; on false, errno holds the cause
    // that the callers read.
    const QByteArray name = QFile::encodeName(path);
    return (followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) == 0;
}

// One name in one folder, for a protected file that is not there now (a journal's -wal
// comes and goes) and must not be made by someone else.
bool SameName(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // The folders are compared by inode, so one folder reached by two routes still matches; a
    // folder that does not exist matches nothing.
    return first.fileName() == second.fileName() && SameFile(first.absolutePath(), second.absolutePath());
}

}  // namespace

QString UnresolvablePathReason(const QString& path)
{
    struct stat info = {};
    if (Status(path, info, true))
        return QString();
    switch (errno) {
    case ELOOP:
        return QStringLiteral("o caminho passa por links simbólicos que levam um ao outro sem fim (ou por "
                              "links demais), e o sistema não chega a arquivo nenhum");
    case ENAMETOOLONG:
        return QStringLiteral("o caminho, ou um dos nomes nele, é mais longo do que o sistema aceita");
    default:
        return QString();
    }
}

QString UnreachablePathReason(const QString& path)
{
    struct stat info = {};
    if (Status(path, info, true) || errno == ENOENT)
        return QString();
    const int error = errno;
    switch (error) {
    case EACCES:
        return QStringLiteral("não há permissão para chegar a ele");
    case ENOTDIR:
        return QStringLiteral("um dos nomes no caminho não é uma pasta");
    case ELOOP:
    case ENAMETOOLONG:
        return UnresolvablePathReason(path);
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first = {};
    struct stat second = {};
    return Status(a, first, true) && Status(b, second, true) && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

QString NotAPlainFileReason(const QString& path)
{
    struct stat own = {};
    // A failed lstat also gives an empty reason, so an empty result does not prove that a file is
    // there.
    if (!Status(path, own, false) || S_ISREG(own.st_mode))
        return QString();
    if (S_ISLNK(own.st_mode))
        return QStringLiteral("é um link simbólico, que a ferramenta não segue");
    if (S_ISDIR(own.st_mode))
        return QStringLiteral("é uma pasta");
    return QStringLiteral("não é um arquivo comum (é um dispositivo, um canal ou um soquete)");
}

QString WriteTargetRefusal(const QString& path, const QList<TProtectedFile>& protectedFiles)
{
    // This comes first because lstat fails on a looping folder or an overlong name, which
    // NotAPlainFileReason would let pass.
    const QString unresolvable = UnresolvablePathReason(path);
    if (!unresolvable.isEmpty())
        return unresolvable;
    const QString notPlain = NotAPlainFileReason(path);
    if (!notPlain.isEmpty())
        return notPlain;
    // SameFile catches a hard link under another name, while SameName covers a protected file that
    // does not exist yet.
    for (const TProtectedFile& file : protectedFiles)
        if (!file.Path.isEmpty() && (SameFile(path, file.Path) || SameName(path, file.Path)))
            return QStringLiteral("é %1, que o relatório substituiria").arg(file.What);
    return QString();
}
