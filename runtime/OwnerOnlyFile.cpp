#include "runtime/OwnerOnlyFile.h"

#include <QFile>

bool CreateOwnerOnlyFile(const QString& path, const QByteArray& content, QString* error)
{
    QFile file(path);
    // NewOnly is O_CREAT | O_EXCL, which fails on a link instead of following it; the
    // permissions are given to the call that creates the file, so it is never open to others.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(content) == content.size() && file.flush())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
