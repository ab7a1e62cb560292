/*
 * Reads a whole parameter file into memory with a fixed upper bound, and turns each failure into
 * an EUso that names the file. The file is opened and proved to be a regular one first, then read
 * in parts until it ends or passes the bound. Both steps work on the same QFile, which closes the
 * file when it goes out of scope, also when an error is thrown.
 */
#include "cli/ArquivoParametros.h"

#include <QFile>
#include <QFileInfo>

#include "cli/Opcoes.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

EUso NaoLido(const QString& caminho, const QString& motivo)
{
    return EUso(QStringLiteral("Não foi possível ler o arquivo de parâmetros %1: %2.").arg(caminho, motivo));
}

EUso NaoComum(const QString& caminho)
{
    return NaoLido(caminho, QStringLiteral("não é um arquivo comum (é uma pasta, um dispositivo ou um pipe)"));
}

// Opens the file without waiting: opening a FIFO waits for a writer, for as long as none
// comes, where no request to end the program reaches.
void Abre(QFile& arquivo, const QString& caminho)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw NaoLido(caminho, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat estado {};
    // The type is asked of the open descriptor, not of the path, so it is that of the very file
    // that will be read, even if the path changes meanwhile.
    if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode)) {
        ::close(fd);
        throw NaoComum(caminho);
    }
    // From here the QFile owns the descriptor and closes it.
    if (!arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw NaoLido(caminho, arquivo.errorString());
    }
#else
    // A missing file passes this test, so that the open below fails and gives the reason.
    if (QFileInfo::exists(caminho) && !QFileInfo(caminho).isFile())
        throw NaoComum(caminho);
    arquivo.setFileName(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw NaoLido(caminho, arquivo.errorString());
#endif
}

}  // namespace

QByteArray FConteudoArquivoParametros(const QString& Caminho)
{
    QFile arquivo;
    Abre(arquivo, Caminho);
    // One byte past the bound tells a file that is too big, however big it is.
    QByteArray conteudo;
    // A read may return less than asked. A file of exactly 65536 bytes needs a second read, for
    // one byte, which comes back empty and ends the loop; one of 65537 leaves by the condition and
    // is refused below.
    while (conteudo.size() <= kTamanhoMaximoParametros) {
        const QByteArray parte = arquivo.read(kTamanhoMaximoParametros + 1 - conteudo.size());
        // An empty result means either the end or an error, so the error is tested first.
        if (arquivo.error() != QFileDevice::NoError)
            throw NaoLido(Caminho, arquivo.errorString());
        if (parte.isEmpty())
            break;
        conteudo += parte;
    }
    if (conteudo.size() > kTamanhoMaximoParametros)
        throw EUso(QStringLiteral("O arquivo de parâmetros %1 tem mais de %2 KiB: um arquivo de parâmetros tem só "
                                  "linhas CHAVE=VALOR.")
                       .arg(Caminho)
                       .arg(kTamanhoMaximoParametros / 1024));
    return conteudo;
}
