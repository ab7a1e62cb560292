#pragma once

#include <QByteArray>
#include <QString>

// Creates a new file with this content, readable and writable by its owner only whatever
// the umask, for files that hold what others must not read (a password, a store's data).
// Never through a symbolic link: any existing name, a dangling link included, is left as
// it is and false returned, as for any other failure; error, when given, then says why.
bool CreateOwnerOnlyFile(const QString& path, const QByteArray& content = QByteArray(), QString* error = nullptr);
