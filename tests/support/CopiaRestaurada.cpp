/*
 * Restores a safety copy by the route its file name and server call for, and renders a database as
 * text so that two can be compared with a plain string comparison.
 */
#include "support/CopiaRestaurada.h"

#include <QProcess>
#include <QStringList>

#include "db/BackupService.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "support/ProcessSupport.h"
#include "support/ServerAccount.h"

bool RestoreCopy(const QString& server, const QString& copy, const QString& database, QString& output)
{
    // The suffix test is case-sensitive: a name ending in ".NBK" goes to RestoreBackup.
    if (!copy.endsWith(QLatin1String(".nbk")))
        return RestoreBackup(copy, database, output, server);
    if (server.isEmpty()) {
        QProcess nbackup;
        nbackup.setProcessChannelMode(QProcess::MergedChannels);
        nbackup.start(QStringLiteral("nbackup"), {"-user", "SYSDBA", "-R", database, copy});
        // False both when nbackup cannot be started and when it runs past two minutes; the exit
        // status is then not looked at.
        const bool finished = nbackup.waitForFinished(120000);
        output = QString::fromUtf8(nbackup.readAll());
        return finished && nbackup.exitStatus() == QProcess::NormalExit && nbackup.exitCode() == 0;
    }
    try {
        RestoreDatabasePages(server, {copy}, database, ServerUser(), SenhaFixa(ServerPassword()));
        return true;
    } catch (const std::exception& e) {
        // Only a failure writes to output on this path, whereas the local nbackup run stores what
        // it printed even when it succeeds.
        output = QString::fromUtf8(e.what());
        return false;
    }
}

QString EveryTable(const QString& database)
{
    TIBDatabase db;
    db.SetDatabaseName(database);
    db.SetParam(QStringLiteral("user_name"), ServerUser());
    // Only a name containing "localhost" gets a password; a plain file path is opened with the
    // user name alone.
    if (database.contains(QLatin1String("localhost")))
        db.SetPassword(SenhaFixa(ServerPassword()));
    db.Open();
    TIBQuery tables(&db);
    // COALESCE counts a null system flag as a user table, and the RDB$VIEW_BLR test leaves views
    // out. ORDER BY fixes the order of the tables in the result.
    tables.SQL().SetText(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                        "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    QStringList names;
    for (tables.Open(); !tables.Eof(); tables.Next())
        names << tables.Fields(0).AsString();
    QStringList all;
    for (const QString& name : names) {
        TIBQuery q(&db);
        q.SQL().SetText(QStringLiteral("SELECT * FROM %1").arg(name));
        QStringList rows;
        for (q.Open(); !q.Eof(); q.Next()) {
            QStringList values;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const TField f = q.Fields(i);
                values << (f.IsNull() ? QStringLiteral("NULL") : f.AsString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        // The SELECT has no ORDER BY, so the rows are sorted here as text: "10|a" comes before
        // "9|a".
        rows.sort();
        all << name + QLatin1Char('\n') + rows.join(QLatin1Char('\n'));
    }
    return all.join(QStringLiteral("\n--\n"));
}
