/*
 * Cuts a script into statements in a single pass, runs them one after another through one query,
 * and creates databases. Running relies on the splitter having consumed the SET TERM lines, which
 * never reach the server. Creation attaches by itself, apart from the connection object, and opens
 * that object only once the new database exists.
 */
#include "db/SqlScript.h"

#include <QRegularExpression>

#include "db/ConnectionString.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/internal/ConnectionBlock.h"
#include "db/internal/FbApi.h"
#include "db/internal/SqlSpan.h"
#include "runtime/Errors.h"

using namespace Firebird;

QStringList SplitSqlScript(const QString& script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const int n = script.size();
    int i = 0;
    // Ends the statement gathered so far; blank ones are dropped. Exactly three words beginning
    // with SET TERM change the terminator instead of being returned: "SET TERM ^" makes it "^",
    // and "SET TERM ;" closed by "^" restores it.
    auto flush = [&]() {
        const QString s = current.trimmed();
        current.clear();
        if (s.isEmpty())
            return;
        const QStringList words = s.split(QRegularExpression(QStringLiteral("\\s+")));
        if (words.size() == 3 && words[0].compare(QLatin1String("SET"), Qt::CaseInsensitive) == 0
            && words[1].compare(QLatin1String("TERM"), Qt::CaseInsensitive) == 0) {
            terminator = words[2];
            return;
        }
        statements.append(s);
    };
    while (i < n) {
        // Spans are tested before the terminator, so a semicolon inside quotes or a comment ends
        // nothing.
        const TSqlSpan span = SqlSpanAt(script, i);
        if (span.Kind == TSqlSpan::TKind::Quoted) {
            current += script.mid(i, span.End - i);
            i = span.End;
        } else if (span.Kind == TSqlSpan::TKind::Comment) {
            i = span.End;
        } else if (script.mid(i, terminator.size()) == terminator) {
            flush();
            i += terminator.size();
        } else {
            current += script.at(i);
            ++i;
        }
    }
    // The last statement may lack a terminator.
    flush();
    return statements;
}

void RunSqlScript(TIBDatabase& db, const QString& script)
{
    TIBQuery q(&db);
    for (const QString& statement : SplitSqlScript(script)) {
        q.SQL().SetText(statement);
        q.ExecSQL();
        // Eight characters are enough for the longest keyword tested. Other statements stay
        // uncommitted until the next data-definition statement or the end of the script.
        const QString head = statement.left(8).toUpper();
        if (head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER"))
            || head.startsWith(QLatin1String("DROP")))
            db.DefaultTransaction().Commit();
    }
    // Keeps the changes made after the last data-definition statement.
    if (db.DefaultTransaction().Active())
        db.DefaultTransaction().Commit();
}

void CreateDatabase(TIBDatabase& db, int dialect, const QString& defaultCharset, bool forcedWrites)
{
    // The name is checked before the block with the password is built.
    const QString refused = RefusedDatabaseName(db.DatabaseName());
    if (!refused.isEmpty())
        throw EDatabaseError(refused);
    TFbStatus status;
    TFbRef<IXpbBuilder> dpb = ConnectionBlock(db);
    dpb->insertInt(&status, isc_dpb_sql_dialect, dialect);
    dpb->insertString(&status, isc_dpb_set_db_charset, defaultCharset.toLatin1().constData());
    dpb->insertInt(&status, isc_dpb_page_size, 8192);
    dpb->insertInt(&status, isc_dpb_force_write, forcedWrites ? 1 : 0);
    status.Check();
    TFbRef<IProvider> provider(FbMaster()->getDispatcher());
    const QByteArray name = db.DatabaseName().toUtf8();
    TFbRef<IAttachment> created(
        provider->createDatabase(&status, name.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status)));
    // Must come before the check, which throws when creation failed and would leave the password
    // in memory.
    WipeConnectionBlock(dpb.get());
    status.Check();
    // The attachment that created the file is ended before the connection opens its own.
    created.End(status);
    db.Open();
}
