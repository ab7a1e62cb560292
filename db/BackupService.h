#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What a backup needs: the database as the tool opens it, the backup file as the engine
// that writes it sees it (through a server, a path on the server's machine), and the
// credentials of the connection settings.
struct TBackupRequest {
    QString DatabaseName;
    QString BackupFile;
    QString UserName;
    QString Password;
};

// Takes a backup through the services manager, the action gbak runs, on the server or
// the embedded engine the database name points to. Every line of the engine's verbose
// output is passed to progress as it comes. Raises EDatabaseError with the engine's text
// when the backup fails.
void BackupDatabase(const TBackupRequest& request, const std::function<void(const QString& line)>& progress);

// Called at least once a second while a service works; true asks to stop waiting for it.
using TServiceWatch = std::function<bool()>;

// Takes a level-0 physical copy (nbackup's) through the services manager, on the server
// or the embedded engine the database name points to: the database's pages as they are,
// at the disk's pace. The engine creates the file itself and refuses one that exists.
// Raises EDatabaseError with the engine's text when the copy fails. The engine cannot stop
// a copy halfway: when watch asks to stop, a local copy is still waited for (it ends at the
// disk's pace) and false is returned; through a server the waiting ends at once, the
// server finishing the copy on its own. True when the copy is complete.
bool CopyDatabasePages(const TBackupRequest& request, const TServiceWatch& watch);

// Puts a physical copy back: the services manager's restore of nbackup's files (level 0
// first) into a new database file, which must not exist.
void RestoreDatabasePages(const QString& serverOrEmpty, const QStringList& copies, const QString& database,
                          const QString& userName, const QString& password);
