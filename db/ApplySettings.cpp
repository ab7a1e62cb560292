#include "db/ApplySettings.h"

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "runtime/ConnectionSettings.h"

void ApplyConnectionSettings(TIBDatabase& Db, const TConnectionSettings& Settings)
{
    Db.SetParam(QStringLiteral("user_name"), Settings.UserName);
    Db.SetPassword(Settings.Password);
    Db.SetParam(QStringLiteral("lc_ctype"), Settings.Charset);
    Db.DefaultTransaction().SetLockTimeout(Settings.LockTimeout);
}
