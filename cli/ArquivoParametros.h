#pragma once

#include <QByteArray>
#include <QString>

// A parameter file is a few hundred bytes: twenty short KEY=VALUE lines.
constexpr qint64 kTamanhoMaximoParametros = 64 * 1024;

// The bytes of the --params file. Raises EUso when it cannot be read, is not a regular
// file (a folder, a device such as /dev/zero, a FIFO) or holds more than
// kTamanhoMaximoParametros bytes, without waiting for a writer or reading past the bound.
QByteArray FConteudoArquivoParametros(const QString& Caminho);
