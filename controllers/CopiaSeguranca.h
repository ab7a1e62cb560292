#pragma once

#include <QDateTime>
#include <QString>

class ILabel;
class TCancelamento;
struct TConnectionSettings;

// The backup file as the engine that writes it must be told: through a server, the path
// on the server's machine as given; for the embedded engine, this process's file by its
// absolute path. The journal keeps the same.
QString FArquivoDaCopia(const QString& Banco, const QString& Arquivo);

// Why the backup file may not be written, checked before anything is opened: an existing
// file of this machine is never overwritten (the engine would). Through a server the file
// is the server's to check. Empty when it may.
QString FCopiaRecusada(const QString& Banco, const QString& Arquivo);

// The window's backup: <nome>-antes-AAAAMMDD-HHMMSS.fbk in the database's folder (through
// a server, its folder on the server, as the server will write it). A file of this
// machine already there is never replaced: a number is added to the name.
QString FCopiaAoLado(const QString& Banco, const QDateTime& Momento);

// The database's backup, taken before a run writes anything, the engine's lines on the
// label. False, after a box with the reason, when it failed; true after a box saying where
// it is when Avisa. Cancelled, it stops, its file is removed, and ECancelamento is raised.
bool FFazCopiaSeguranca(const QString& Banco, const QString& Arquivo, const TConnectionSettings& Configuracao,
                        ILabel& lblInfo, bool Avisa, const TCancelamento* Cancelamento = nullptr);
