#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "runtime/Errors.h"

class TStringList;

// A parameter file: the twenty values as KEY=VALUE lines, the parameter list's own form.
// The command line reads it (--params) and the window reads and writes it (value sets), by
// the same rules: keys and values as the window's fields take them, letter case of keys
// ignored, empty lines skipped, a key given twice only with one value.

// A parameter file is a few hundred bytes: twenty short KEY=VALUE lines.
constexpr qint64 kTamanhoMaximoParametros = 64 * 1024;

// A parameter file or pair that cannot be taken: unreadable, not a file, too big, without
// any pair, a line without "=", a key twice with two values. A bad key or value raises
// EParametroInvalido (controllers/CamposParametros.h).
class EArquivoParametros : public Exception {
public:
    using Exception::Exception;
};

// The bytes of the file. Raises EArquivoParametros when it cannot be read, is not a regular
// file (a folder, a device such as /dev/zero, a FIFO) or holds more than
// kTamanhoMaximoParametros bytes, without waiting for a writer or reading past the bound.
QByteArray ConteudoArquivoParametros(const QString& Caminho);

// Stores one KEY=VALUE of one source (a file's line, or --set) as the window's field would
// hold it, under the key's own spelling. A refusal names where the pair came from.
void GuardaParametro(QHash<QString, QString>& Valores, const QString& Linha, const QString& Origem);

// The file's values by key; a file with no pair at all (empty, /dev/null) is refused, not
// taken as twenty empty fields. Nothing is returned unless every line is good.
QHash<QString, QString> LeArquivoParametros(const QString& Caminho);

// The file's text for the twenty values, in the window's order, one KEY=VALUE line each
// (an empty value as KEY=), so that reading it back gives the same twenty.
QByteArray TextoArquivoParametros(const TStringList& Parametros);
