#pragma once

#include <QByteArray>
#include <functional>

#include "db/internal/FbApi.h"

// Reads a blob's bytes by the id a fetched row holds.
using TBlobReader = std::function<QByteArray(ISC_QUAD id)>;

// A blob read whole through a connection, in the transaction the row was fetched in.
QByteArray ReadBlob(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, ISC_QUAD id,
                    TCharset charset);
