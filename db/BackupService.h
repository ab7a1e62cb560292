#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "runtime/Segredo.h"

class TCancelamento;

// What a backup needs: the database as the tool opens it, the backup file as the engine
// that writes it sees it (through a server, a path on the server's machine), and the
// credentials of the connection settings.
struct TBackupRequest {
    QString DatabaseName;
    QString BackupFile;
    QString UserName;
    TLeSenha Password;
};

// Takes a backup through the services manager, the action gbak runs, on the server or
// the embedded engine the database name points to. Every line of the engine's verbose
// output is passed to progress as it comes. Raises EDatabaseError with the engine's text
// when the backup fails. Once cancel is requested (it is looked at every second at least)
// the backup's own connection is ended, so the engine stops and removes what it wrote, and
// ECancelamento is raised.
void BackupDatabase(const TBackupRequest& request, const std::function<void(const QString& line)>& progress,
                    const TCancelamento* cancel = nullptr);

// Takes a level-0 physical copy (nbackup's) through the services manager, on the server
// or the embedded engine the database name points to: the database's pages as they are,
// at the disk's pace. The engine creates the file itself and refuses one that exists.
// tick is called at least once a second while it works. Raises EDatabaseError with the
// engine's text when the copy fails. The engine cannot stop a copy halfway: once cancel is
// requested, a local copy is still waited for (it ends at the disk's pace), through a
// server the waiting ends at once (the server finishes the copy on its own), and
// ECancelamento is raised.
void CopyDatabasePages(const TBackupRequest& request, const std::function<void()>& tick,
                       const TCancelamento* cancel = nullptr);

// Puts a physical copy back: the services manager's restore of nbackup's files (level 0
// first) into a new database file, which must not exist.
void RestoreDatabasePages(const QString& serverOrEmpty, const QStringList& copies, const QString& database,
                          const QString& userName, const TLeSenha& password);
