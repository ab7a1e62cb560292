#pragma once

#include <QString>
#include <QStringList>

// The checks a path passes before the tool hands it to the system or the client library,
// in one place for the command line, the window and the journal.

// Why the system cannot resolve this local path (a loop of symbolic links, a name too
// long), or empty when it can, or when it names nothing yet. The client library expands
// such a path without a bound, so it never sees one.
QString UnresolvablePathReason(const QString& path);

// Why the system cannot reach what path names (no permission on the way, a name on the
// way that is no folder, the reasons of UnresolvablePathReason), or empty when it is there
// or is simply not there. Said after "X cannot be read: ".
QString UnreachablePathReason(const QString& path);

// Whether both paths name one existing file (the same device and inode), whatever names
// or links lead there.
bool SameFile(const QString& a, const QString& b);

// Why what is at path is not a plain file the tool may open or replace: a symbolic link
// (never followed), a folder, a device, a fifo or a socket. Empty for a regular file and
// for a name with nothing there. Said after "X ".
QString NotAPlainFileReason(const QString& path);

// A file the tool holds, that a written file must never replace, and the words that name
// it after "it is ...".
struct TProtectedFile {
    QString Path;
    QString What;
};

// Why a file must not be written at path, or empty: path must be a new name or a regular
// file that is none of the protected ones. Said after "the file X cannot be created: ".
QString WriteTargetRefusal(const QString& path, const QList<TProtectedFile>& protectedFiles);
