/*
 * Opens a blob by its id and appends its segments in order until the server reports that no data
 * is left.
 */
#include "db/internal/BlobReader.h"

using namespace Firebird;

QByteArray ReadBlob(IAttachment* attachment, ITransaction* transaction, ISC_QUAD id, TCharset charset)
{
    TFbStatus status(charset);
    TFbRef<IBlob> blob(attachment->openBlob(&status, transaction, &id, 0, nullptr));
    status.Check();
    QByteArray bytes;
    char chunk[8192];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&status, sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means the segment exceeds the buffer and the next call continues it:
        // 10000 bytes arrive as 8192 and 1808.
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
            bytes.append(chunk, static_cast<int>(got));
            continue;
        }
        if (rc == IStatus::RESULT_NO_DATA)
            break;
        status.Check();
        break;
    }
    blob.End(status);
    return bytes;
}
