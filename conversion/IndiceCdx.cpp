#include "conversion/classConversao.h"

#include "runtime/Errors.h"

#include <QFile>

namespace {

// Byte 28 of a dBase-family table header holds its flags; 1 alone means "has a
// structural .CDX index".
constexpr qint64 FlagOffset = 28;
constexpr char StructuralIndexOnly = 1;

}  // namespace

void TConversao::PRemoveByteCDX(const QString& NomeArquivo)
{
    // QFile takes no lock, so programs that hold the table open keep their access.
    QFile file(NomeArquivo);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw EFOpenError(
            QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(NomeArquivo, file.errorString()));

    char flag = 0;
    if (file.seek(FlagOffset) && file.getChar(&flag) && flag == StructuralIndexOnly && file.seek(FlagOffset))
        file.putChar(0);  // a failed write goes unreported, as callers expect nothing back
}
