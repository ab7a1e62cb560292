#include "db/internal/ConnectionBlock.h"

#include "db/IBDatabase.h"

using namespace Firebird;

TFbRef<IXpbBuilder> ConnectionBlock(const TIBDatabase& db)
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
    status.Check();
    return dpb;
}
