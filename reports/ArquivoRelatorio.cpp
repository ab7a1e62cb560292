/*
 * Collects a report in a temporary file and hands it over in one step at the end, by a rename for
 * a named file or by a copy for standard output. Abre must succeed before anything goes through
 * Saida, Protege may add files in between, and Confirma comes last. They share FProtegidos, which
 * Abre replaces and Protege extends, and FErro, which keeps the reason of a refusal for the two
 * message texts.
 */
#include "reports/ArquivoRelatorio.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "reports/ArquivosProtegidos.h"

namespace {

// The template lies in the destination's own folder, so that the final rename stays within one
// file system. Qt replaces the X's: r.csv is written as r.csv. plus six random characters.
// Standard output has no folder, so its copy goes to the temporary one.
QString Modelo(const QString& caminho)
{
    return caminho == QLatin1String("-") ? QDir::tempPath() + QStringLiteral("/corrige-detalhes-relatorio.XXXXXX")
                                         : caminho + QStringLiteral(".XXXXXX");
}

}  // namespace

TArquivoRelatorio::TArquivoRelatorio(const QString& pCaminho) : FCaminho(pCaminho), FTemporario(Modelo(pCaminho)) {}

bool TArquivoRelatorio::NaSaidaPadrao() const
{
    return FCaminho == QLatin1String("-");
}

bool TArquivoRelatorio::Abre(const QList<TProtectedFile>& Protegidos)
{
    FProtegidos = Protegidos;
    if (!NaSaidaPadrao()) {
        FErro = DestinoRecusado(FCaminho, FProtegidos);
        if (!FErro.isEmpty())
            return false;
        const QFileInfo destino(FCaminho);
        // On Unix a rename needs write access to the folder, not to the file it replaces, so
        // without this check a read-only file would be replaced.
        if (destino.exists() && !destino.isWritable()) {
            FErro = QStringLiteral("o arquivo existente não pode ser alterado");
            return false;
        }
    }
    // QTemporaryFile creates its file for its owner only.
    if (!FTemporario.open()) {
        FErro = FTemporario.errorString();
        return false;
    }
    return true;
}

bool TArquivoRelatorio::Protege(const QList<TProtectedFile>& Protegidos)
{
    FProtegidos += Protegidos;
    // The whole list is asked again, the files given to Abre included. Standard output replaces no
    // file, so nothing is refused there.
    FErro = NaSaidaPadrao() ? QString() : DestinoRecusado(FCaminho, FProtegidos);
    return FErro.isEmpty();
}

bool TArquivoRelatorio::Confirma()
{
    // Writes are buffered and their callers need not check them: error() still holds an earlier
    // failure, and flush brings out one that was waiting in the buffer, such as a full disk.
    if (FTemporario.error() != QFileDevice::NoError || !FTemporario.flush()) {
        FErro = FTemporario.errorString();
        return false;
    }
    if (NaSaidaPadrao()) {
        // Writing left the position at the end of the file. The copy goes in pieces of 65536
        // bytes: a report of 150000 bytes takes two full ones and one of 18928.
        FTemporario.seek(0);
        while (!FTemporario.atEnd()) {
            const QByteArray parte = FTemporario.read(1 << 16);
            if (parte.isEmpty()
                || std::fwrite(parte.constData(), 1, size_t(parte.size()), stdout) != size_t(parte.size()))
                break;
        }
        if (!FTemporario.atEnd() || std::fflush(stdout) != 0) {
            FErro = QStringLiteral("a saída padrão não aceitou o relatório inteiro");
            return false;
        }
        return true;
    }
    // What may have taken the name since Abre is asked again just before it is replaced.
    FErro = DestinoRecusado(FCaminho, FProtegidos);
    if (!FErro.isEmpty())
        return false;
    FTemporario.close();
    // rename replaces the name itself, whatever is there: a link is not followed.
    std::error_code erro;
    std::filesystem::rename(QFileInfo(FTemporario.fileName()).filesystemFilePath(),
                            QFileInfo(FCaminho).filesystemFilePath(), erro);
    if (erro) {
        FErro = QString::fromStdString(erro.message());
        return false;
    }
    // Up to here a failure leaves automatic removal on, so the temporary file goes with this
    // object. After the rename the file belongs to its final name and must outlive it.
    FTemporario.setAutoRemove(false);
    return true;
}

QString TArquivoRelatorio::TextoNaoCriado() const
{
    return QStringLiteral("O relatório %1 não pode ser criado: %2").arg(FCaminho, FErro);
}

QString TArquivoRelatorio::TextoNaoEscrito() const
{
    return QStringLiteral("O relatório %1 não pôde ser escrito: %2").arg(FCaminho, FErro);
}
