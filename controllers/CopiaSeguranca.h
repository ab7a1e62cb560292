#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class IGauge;
class ILabel;
class TCancelamento;
struct TConnectionSettings;

// The two kinds of safety copy: the physical one (nbackup's level 0, the database's pages
// as they are, made and put back at the disk's pace, for the same Firebird series) and the
// portable one (gbak's, which moves a database between series but rebuilds every index
// when put back).
enum class TTipoCopia { Rapida, Portatil };

// The kind of copy a file name asks for: .nbk the physical copy, anything else gbak's.
TTipoCopia TipoCopiaDoArquivo(const QString& Arquivo);
// The window's kind of copy, from the settings file's "TipoCopia" under [Copia]: "gbak"
// the portable one; empty or "nbackup" the physical one. Nothing when the value is neither.
std::optional<TTipoCopia> TipoCopiaConfigurado(const QString& Valor);

// The backup file as the engine that writes it must be told: through a server, the path
// on the server's machine as given; for the embedded engine, this process's file by its
// absolute path. The journal keeps the same.
QString ArquivoDaCopia(const QString& Banco, const QString& Arquivo);

// Why the backup file may not be written, checked before anything is opened: an existing
// file of this machine is never overwritten (the engine would). Through a server the file
// is the server's to check. Empty when it may.
QString CopiaRecusada(const QString& Banco, const QString& Arquivo);

// The window's backup: <nome>-antes-AAAAMMDD-HHMMSS.nbk (.fbk for gbak's) in the database's
// folder (through a server, its folder on the server, as the server will write it). A file
// of this machine already there is never replaced: a number is added to the name.
QString CopiaAoLado(const QString& Banco, const QDateTime& Momento, TTipoCopia Tipo);

// The database's backup, of the kind its name asks for, taken before anything is written.
// On the label (and the gauge, when given): gbak's lines; for the physical copy of a local
// file, its size against the database's; through a server, the time it has taken. A copy
// of this machine appears under its name only whole (see TCopiaParcial). False, after a box
// with the reason, when it failed; true after a box saying where it is when Avisa.
// Cancelled, it stops, what it wrote on this machine is removed, and ECancelamento is
// raised (a physical copy through a server is finished by the server all the same).
bool FazCopiaSeguranca(const QString& Banco, const QString& Arquivo, const TConnectionSettings& Configuracao,
                       ILabel& lblInfo, bool Avisa, IGauge* Barra = nullptr,
                       const TCancelamento* Cancelamento = nullptr);
