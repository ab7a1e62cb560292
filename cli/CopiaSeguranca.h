#pragma once

#include <QString>

class TProgressoConsole;
struct TConnectionSettings;

// The backup file as the engine that writes it must be told: through a server, the path
// on the server's machine as given; for the embedded engine, this process's file by its
// absolute path. The journal keeps the same.
QString FArquivoDaCopia(const QString& Banco, const QString& Arquivo);

// Why the backup file may not be written, checked before anything is opened: an existing
// file of this machine is never overwritten (the engine would). Through a server the file
// is the server's to check. Empty when it may.
QString FCopiaRecusada(const QString& Banco, const QString& Arquivo);

// --backup: the database's backup, taken before the run writes anything, the engine's
// lines as progress. False, after the reason, when it failed.
bool FFazCopiaSeguranca(const QString& Banco, const QString& Arquivo, const TConnectionSettings& Configuracao,
                        TProgressoConsole& Progresso);
