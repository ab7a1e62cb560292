#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "runtime/PathChecks.h"

struct TConfiguracaoDiario;

// The files a report (or any file the tool writes on a user's word) must never replace:
// the databases the tool corrects or holds open (their local files, however named), the
// journal and the files SQLite keeps beside it.
QList<TProtectedFile> ArquivosProtegidos(const TConfiguracaoDiario& Diario, const QStringList& Bancos);
// One database's file, by the name it is opened with (a server's path too: a local
// server's file is this machine's).
TProtectedFile BancoProtegido(const QString& Banco);

// Why a report must not be written at Caminho, or empty: the refusals of
// WriteTargetRefusal, and any file whose first page is a Firebird or SQLite database's,
// whatever its name.
QString DestinoRecusado(const QString& Caminho, const QList<TProtectedFile>& Protegidos);
