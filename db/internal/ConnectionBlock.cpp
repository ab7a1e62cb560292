#include "db/internal/ConnectionBlock.h"

#include <cstring>

#include "db/IBDatabase.h"

using namespace Firebird;

// Firebird 3's headers lack the item; its servers skip items they do not know.
#ifndef isc_dpb_set_bind
#define isc_dpb_set_bind 93
#endif

void WipeConnectionBlock(IXpbBuilder* block)
{
    TFbStatus status;
    const unsigned length = block->getBufferLength(&status);
    // The builder's own bytes, which hold the password; it is not used again.
    auto* bytes = const_cast<unsigned char*>(block->getBuffer(&status));
    if (bytes && length > 0)
        explicit_bzero(bytes, length);
}

TFbRef<IXpbBuilder> ConnectionBlock(const TIBDatabase& db)
{
    TFbStatus status;
    TFbRef<IXpbBuilder> dpb(FbUtil()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0));
    status.Check();
    dpb->insertTag(&status, isc_dpb_utf8_filename);
    // Firebird 4 describes some values by types of its own: CURRENT_TIMESTAMP is WITH TIME
    // ZONE, sums and products of NUMERIC(18) are INT128, some expressions DECFLOAT. The
    // attachment asks for Firebird 3's types for them, which the layer reads.
    dpb->insertString(&status, isc_dpb_set_bind, "time zone to legacy; decfloat to legacy; int128 to legacy");
    const QString user = db.Param(QStringLiteral("user_name"));
    if (!user.isEmpty())
        dpb->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
    if (db.Password()) {
        const TSegredo password = db.Password()();
        if (!password.Vazio())
            dpb->insertString(&status, isc_dpb_password, password.Bytes().data());
    }
    status.Check();
    return dpb;
}
