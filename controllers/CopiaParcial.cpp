#include "controllers/CopiaParcial.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/Errors.h"
#include "runtime/OwnerOnlyFile.h"

namespace {

const QString kSufixo = QStringLiteral(".parcial");
const QString kBanco = QStringLiteral("banco");

QString Motivo()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder with its files: the copy, named as the folder without its suffix, and the
// database's name. A folder that holds anything else, or is a link, is no partial copy of
// ours and stays. The database's name when it was one.
std::optional<QString> RemovePasta(const QString& pasta)
{
    const QFileInfo info(pasta);
    if (info.isSymLink() || !info.isDir() || !pasta.endsWith(kSufixo))
        return std::nullopt;
    const QString copia = info.fileName().chopped(kSufixo.size());
    const QFileInfoList dentro = QDir(pasta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                           | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : dentro)
        if ((f.fileName() != copia && f.fileName() != kBanco) || !(f.isFile() || f.isSymLink()))
            return std::nullopt;
    QString banco;
    QFile nome(pasta + QLatin1Char('/') + kBanco);
    if (!QFileInfo(nome).isSymLink() && nome.open(QIODevice::ReadOnly))
        banco = QString::fromUtf8(nome.read(64 * 1024));
    nome.close();
    for (const QFileInfo& f : dentro)
        QFile::remove(f.absoluteFilePath());
    QDir().rmdir(pasta);
    return banco;
}

// The folder's lock when no one holds it, -1 otherwise.
int Trava(const QString& pasta, bool espera)
{
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | (espera ? 0 : LOCK_NB)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

QString TCopiaParcial::PastaParcial(const QString& Final)
{
    return Final + kSufixo;
}

TCopiaParcial::TCopiaParcial(const QString& Final, const QString& Banco)
    : FFinal(Final), FPasta(PastaParcial(Final)), FArquivo(FPasta + QLatin1Char('/') + QFileInfo(Final).fileName())
{
    // Owner-only whatever the umask: what the engine creates inside is out of others' reach.
    if (::mkdir(QFile::encodeName(FPasta).constData(), 0700) != 0)
        throw Exception(QStringLiteral("a pasta %1 não pôde ser criada: %2").arg(FPasta, Motivo()));
    ::chmod(QFile::encodeName(FPasta).constData(), 0700);
    FTrava = Trava(FPasta, true);
    if (FTrava < 0) {
        const QString motivo = Motivo();
        QDir().rmdir(FPasta);
        throw Exception(QStringLiteral("a pasta %1 não pôde ser aberta: %2").arg(FPasta, motivo));
    }
    QString erro;
    if (!CreateOwnerOnlyFile(FPasta + QLatin1Char('/') + kBanco, Banco.toUtf8(), &erro)) {
        Remove();
        ::close(FTrava);
        throw Exception(QStringLiteral("a pasta %1 não pôde ser preparada: %2").arg(FPasta, erro));
    }
}

TCopiaParcial::~TCopiaParcial()
{
    if (!FConcluida)
        Remove();
    if (FTrava >= 0)
        ::close(FTrava);
}

void TCopiaParcial::Remove()
{
    RemovePasta(FPasta);
}

void TCopiaParcial::Conclui()
{
    const QByteArray arquivo = QFile::encodeName(FArquivo);
    const int fd = ::open(arquivo.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw Exception(QStringLiteral("a cópia %1 não pôde ser aberta: %2").arg(FArquivo, Motivo()));
    // On the disk before it takes its name, so that a power cut leaves no name on a copy
    // whose pages were still in memory.
    const bool gravada = ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    const QString motivo = gravada ? QString() : Motivo();
    ::close(fd);
    if (!gravada)
        throw Exception(QStringLiteral("a cópia %1 não pôde ser gravada no disco: %2").arg(FArquivo, motivo));
    // A name that appeared meanwhile is kept: renameat2's no-replace, or a link where the
    // file system has no such rename (a link fails on a name that exists).
    const QByteArray final = QFile::encodeName(FFinal);
    if (::renameat2(AT_FDCWD, arquivo.constData(), AT_FDCWD, final.constData(), RENAME_NOREPLACE) != 0) {
        if ((errno != EINVAL && errno != ENOSYS) || ::link(arquivo.constData(), final.constData()) != 0)
            throw Exception(QStringLiteral("a cópia não pôde receber o nome %1: %2").arg(FFinal, Motivo()));
        ::unlink(arquivo.constData());
    }
    FConcluida = true;
    const QByteArray pasta = QFile::encodeName(QFileInfo(FFinal).absolutePath());
    if (const int dir = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Remove();
}

QStringList TCopiaParcial::LimpaAoLado(const QString& Final)
{
    QStringList bancos;
    const QFileInfo final(Final);
    const QStringList sobras = final.absoluteDir().entryList({QStringLiteral("*") + kSufixo},
                                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& nome : sobras) {
        const QString pasta = final.absoluteDir().filePath(nome);
        const int trava = Trava(pasta, false);
        if (trava < 0)
            continue;
        if (const std::optional<QString> banco = RemovePasta(pasta); banco && !banco->isEmpty())
            bancos << *banco;
        ::close(trava);
    }
    return bancos;
}
