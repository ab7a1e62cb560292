/*
 * Writes a report to a temporary file and renames it to its final name once complete. Abre() must
 * succeed before anything is written to Saida(), and Confirma() comes last. Without a successful
 * Confirma(), the temporary file is removed when the object is destroyed.
 */
#include "journal/ArquivoRelatorio.h"

#include <QFileInfo>
#include <filesystem>
#include <system_error>

TArquivoRelatorio::TArquivoRelatorio(const QString& pCaminho)
    : FCaminho(pCaminho), FTemporario(pCaminho + QStringLiteral(".XXXXXX"))
{
}

bool TArquivoRelatorio::Abre()
{
    const QFileInfo destino(FCaminho);
    if (destino.isSymLink()) {
        FErro = QStringLiteral("é um link simbólico, que o relatório não segue");
        return false;
    }
    if (destino.isDir()) {
        FErro = QStringLiteral("é uma pasta");
        return false;
    }
    if (destino.exists() && !destino.isWritable()) {
        FErro = QStringLiteral("o arquivo existente não pode ser alterado");
        return false;
    }
    // QTemporaryFile creates its file for its owner only.
    if (!FTemporario.open()) {
        FErro = FTemporario.errorString();
        return false;
    }
    return true;
}

bool TArquivoRelatorio::Confirma()
{
    // Checking error() catches a write that failed earlier, and flush() one still held in the
    // buffer, before the old report is replaced.
    if (FTemporario.error() != QFileDevice::NoError || !FTemporario.flush()) {
        FErro = FTemporario.errorString();
        return false;
    }
    FTemporario.close();
    // rename replaces the name itself, whatever is there: a link is not followed.
    std::error_code erro;
    std::filesystem::rename(QFileInfo(FTemporario.fileName()).filesystemFilePath(),
                            QFileInfo(FCaminho).filesystemFilePath(), erro);
    if (erro) {
        FErro = QString::fromStdString(erro.message());
        return false;
    }
    // The file now bears its final name, so automatic removal is switched off only here, after the
    // rename succeeded.
    FTemporario.setAutoRemove(false);
    return true;
}
