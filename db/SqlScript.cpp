#include "db/SqlScript.h"

#include <QRegularExpression>

#include "db/internal/FbApi.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/Errors.h"

using namespace Firebird;

QStringList SplitSqlScript(const QString& script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const int n = script.size();
    int i = 0;
    auto flush = [&]() {
        const QString s = current.trimmed();
        current.clear();
        if (s.isEmpty())
            return;
        const QStringList words = s.split(QRegularExpression(QStringLiteral("\\s+")));
        if (words.size() == 3 && words[0].compare(QLatin1String("SET"), Qt::CaseInsensitive) == 0 &&
            words[1].compare(QLatin1String("TERM"), Qt::CaseInsensitive) == 0) {
            terminator = words[2];
            return;
        }
        statements.append(s);
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && !(script.at(j) == c && (j + 1 >= n || script.at(j + 1) != c)))
                j += script.at(j) == c ? 2 : 1;
            j = std::min(j + 1, n);
            current += script.mid(i, j - i);
            i = j;
        } else if (script.mid(i, 2) == QLatin1String("--")) {
            const int j = script.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
        } else if (script.mid(i, 2) == QLatin1String("/*")) {
            const int j = script.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (script.mid(i, terminator.size()) == terminator) {
            flush();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return statements;
}

void RunSqlScript(TIBDatabase& db, const QString& script)
{
    TIBQuery q(&db);
    for (const QString& statement : SplitSqlScript(script)) {
        q.SQL().SetText(statement);
        q.ExecSQL();
        const QString head = statement.left(8).toUpper();
        if (head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER")) ||
            head.startsWith(QLatin1String("DROP")))
            db.DefaultTransaction().Commit();
    }
    if (db.DefaultTransaction().Active())
        db.DefaultTransaction().Commit();
}

void CreateDatabase(TIBDatabase& db, int dialect, const QString& defaultCharset, bool forcedWrites)
{
    TFbStatus status;
    TFbRef<IXpbBuilder> dpb(FbUtil()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0));
    status.Check();
    dpb->insertTag(&status, isc_dpb_utf8_filename);
    const QString user = db.Param(QStringLiteral("user_name"));
    if (!user.isEmpty())
        dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
    const QString password = db.Param(QStringLiteral("password"));
    if (!password.isEmpty())
        dpb->insertString(&status, isc_dpb_password, password.toUtf8().constData());
    dpb->insertInt(&status, isc_dpb_sql_dialect, dialect);
    dpb->insertString(&status, isc_dpb_set_db_charset, defaultCharset.toLatin1().constData());
    dpb->insertInt(&status, isc_dpb_page_size, 8192);
    dpb->insertInt(&status, isc_dpb_force_write, forcedWrites ? 1 : 0);
    status.Check();
    TFbRef<IProvider> provider(FbMaster()->getDispatcher());
    const QByteArray name = db.DatabaseName().toUtf8();
    IAttachment* created = provider->createDatabase(&status, name.constData(), dpb->getBufferLength(&status),
                                                    dpb->getBuffer(&status));
    status.Check();
    created->detach(&status);
    if (status.Failed())
        created->release();
    db.Open();
}
