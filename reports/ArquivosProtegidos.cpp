/*
 * Builds the list of files that must not be replaced and judges a destination against it.
 * ArquivosProtegidos turns database names and the journal's folder into paths, each with the words
 * that name it in a refusal. DestinoRecusado first compares the path with that list, then reads
 * what is at the path, so that a database nobody listed is refused too.
 */
#include "reports/ArquivosProtegidos.h"

#include <QDir>
#include <QFile>

#include "db/ConnectionString.h"
#include "db/OnDiskStructure.h"
#include "journal/ConfiguracaoDiario.h"
#include "journal/Diario.h"

namespace {

bool EhBancoSqlite(const QString& Caminho)
{
    QFile arquivo(Caminho);
    // The length 16 takes in the zero byte that ends the literal: 15 characters and the zero. A
    // file that is absent, unreadable or shorter answers false.
    return arquivo.open(QIODevice::ReadOnly) && arquivo.read(16) == QByteArray("SQLite format 3", 16);
}

}  // namespace

TProtectedFile BancoProtegido(const QString& Banco)
{
    // The path compared is the one parsed out of the connection string, while the message shows
    // the whole name as it was given.
    return {ParseConnectionString(Banco).Path,
            QStringLiteral("o banco de dados %1").arg(QDir::toNativeSeparators(Banco))};
}

QList<TProtectedFile> ArquivosProtegidos(const TConfiguracaoDiario& Diario, const QStringList& Bancos)
{
    QList<TProtectedFile> protegidos;
    for (const QString& banco : Bancos)
        if (!banco.isEmpty())
            protegidos.append(BancoProtegido(banco));
    // Also when the journal is off: one kept before is still there.
    const QString diario = TDiario::ArquivoDoDiario(Diario.Pasta);
    protegidos.append({diario, QStringLiteral("o diário de correções")});
    for (const char* companheiro : {"-wal", "-shm", "-journal"})
        protegidos.append({diario + QLatin1String(companheiro), QStringLiteral("um arquivo do diário de correções")});
    return protegidos;
}

QString DestinoRecusado(const QString& Caminho, const QList<TProtectedFile>& Protegidos)
{
    const QString recusa = WriteTargetRefusal(Caminho, Protegidos);
    if (!recusa.isEmpty())
        return recusa;
    if (const std::optional<TOnDiskStructure> estrutura = ReadOnDiskStructure(Caminho))
        return estrutura->InterBase ? QStringLiteral("é um banco de dados InterBase, que o relatório substituiria")
                                    : QStringLiteral("é um banco de dados Firebird, que o relatório substituiria");
    if (EhBancoSqlite(Caminho))
        return QStringLiteral("é um banco de dados SQLite, que o relatório substituiria");
    return QString();
}
