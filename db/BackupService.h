#pragma once

#include <QString>
#include <functional>

class TCancelamento;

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
// when the backup fails. Once cancel is requested (it is looked at every second at least)
// the backup's own connection is ended, so the engine stops and removes what it wrote, and
// ECancelamento is raised.
void BackupDatabase(const TBackupRequest& request, const std::function<void(const QString& line)>& progress,
                    const TCancelamento* cancel = nullptr);
