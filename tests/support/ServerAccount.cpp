#include "tests/support/ServerAccount.h"

#include <QFile>

QString ServerUser()
{
    return qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
}

QString ServerPassword()
{
    if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        return qEnvironmentVariable("ISC_PASSWORD");
    QFile f(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("ISC_PASSWORD=")) {
                QByteArray v = line.mid(13).trimmed();
                if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                    v = v.mid(1, v.size() - 2);
                return QString::fromUtf8(v);
            }
        }
    }
    return QString();
}
