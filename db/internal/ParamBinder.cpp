/*
 * Turns parameter values into one input message in three steps: it measures each value, has
 * Firebird describe the message again if the description held no longer suits, then writes the
 * values at the offsets that description gives. A rebuild replaces the description, the lengths it
 * was built with and the buffer together. The buffer holds only the latest Bind's values, so it
 * must be used before the next call.
 */
#include "db/internal/ParamBinder.h"

#include <algorithm>
#include <cstring>

#include "db/IBQuery.h"
#include "db/internal/FbApi.h"
#include "db/internal/FbDateTime.h"
#include "runtime/Errors.h"

using namespace Firebird;

// The pointer returned is the binder's own reference, so a caller that keeps it past the next Bind
// or Reset needs a reference of its own.
IMessageMetadata* TParamBinder::Bind(IStatement* statement, const std::vector<const TParam*>& values, TCharset charset)
{
    if (values.empty())
        return nullptr;
    const int n = static_cast<int>(values.size());
    std::vector<QByteArray> texts(n);
    std::vector<std::pair<int, unsigned>> shape(n);
    for (int i = 0; i < n; ++i) {
        const TParam::Kind kind = values[i]->ValueKind();
        unsigned length = 8;
        if (kind == TParam::Kind::Text || kind == TParam::Kind::Bytes) {
            texts[i] = kind == TParam::Kind::Text ? EncodeText(values[i]->Text(), charset) : values[i]->Bytes();
            length = static_cast<unsigned>(std::max<int>(texts[i].size(), 1));
        } else if (kind == TParam::Kind::Null) {
            length = 1;
        }
        shape[i] = {static_cast<int>(kind), length};
    }

    TFbStatus status(charset);
    bool rebuild = !FMetadata || shape.size() != FShape.size();
    // A change of kind, to or from null included, needs a new description; a shorter value does
    // not. With a column declared at 80 bytes, texts of 3 and then 50 bytes share one message, and
    // one of 100 bytes rebuilds it at 100.
    for (int i = 0; !rebuild && i < n; ++i)
        rebuild = shape[i].first != FShape[i].first || shape[i].second > FShape[i].second;
    if (rebuild) {
        TFbRef<IMessageMetadata> declared(statement->getInputMetadata(&status));
        status.Check();
        if (declared->getCount(&status) != static_cast<unsigned>(n))
            throw EDatabaseError(QStringLiteral("O comando tem %1 parâmetros, mas o servidor espera %2.")
                                     .arg(n)
                                     .arg(declared->getCount(&status)));
        TFbRef<IMetadataBuilder> builder(declared->getBuilder(&status));
        status.Check();
        for (int i = 0; i < n; ++i) {
            const unsigned idx = static_cast<unsigned>(i);
            // Text keeps room for what the column declares so that later values of another
            // length reuse the same message.
            unsigned length = shape[i].second;
            switch (static_cast<TParam::Kind>(shape[i].first)) {
            case TParam::Kind::Text:
            case TParam::Kind::Null:
            case TParam::Kind::Bytes:
                length = std::max(length, declared->getLength(&status, idx));
                // The low bit makes the parameter nullable. Text, bytes and nulls travel as a
                // varying string whatever the column's own type, and the server converts them.
                builder->setType(&status, idx, SQL_VARYING | 1);
                builder->setLength(&status, idx, length);
                builder->setCharSet(&status, idx,
                                    static_cast<TParam::Kind>(shape[i].first) == TParam::Kind::Bytes
                                        ? kCharsetIdOctets
                                        : CharsetId(charset));
                break;
            case TParam::Kind::Float:
                builder->setType(&status, idx, SQL_DOUBLE | 1);
                builder->setLength(&status, idx, 8);
                break;
            case TParam::Kind::Integer:
                builder->setType(&status, idx, SQL_INT64 | 1);
                builder->setLength(&status, idx, 8);
                break;
            case TParam::Kind::Date:
                builder->setType(&status, idx, SQL_TIMESTAMP | 1);
                builder->setLength(&status, idx, 8);
                break;
            }
            builder->setSubType(&status, idx, 0);
            builder->setScale(&status, idx, 0);
            // FShape must remember the widened length: with the value's own, each slightly longer
            // text would force a rebuild.
            shape[i].second = length;
        }
        TFbRef<IMessageMetadata> built(builder->getMetadata(&status));
        status.Check();
        FMetadata = std::move(built);
        FShape = shape;
        FBuffer.assign(FMetadata->getMessageLength(&status), 0);
        status.Check();
    }

    unsigned char* buffer = FBuffer.data();
    for (int i = 0; i < n; ++i) {
        const unsigned idx = static_cast<unsigned>(i);
        // Each value has a 16-bit flag apart from its data, 0 when present and -1 when null. It is
        // written on each call because the buffer still holds the previous call's flags.
        unsigned char* p = buffer + FMetadata->getOffset(&status, idx);
        int16_t* null = reinterpret_cast<int16_t*>(buffer + FMetadata->getNullOffset(&status, idx));
        status.Check();
        *null = 0;
        switch (values[i]->ValueKind()) {
        case TParam::Kind::Null:
            *null = -1;
            break;
        case TParam::Kind::Text:
        case TParam::Kind::Bytes: {
            const uint16_t len = static_cast<uint16_t>(texts[i].size());
            // A varying value is a 2-byte length and then that many bytes; what a longer earlier
            // value left after them is not read.
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, texts[i].constData(), len);
            break;
        }
        case TParam::Kind::Float: {
            const double v = values[i]->Float();
            std::memcpy(p, &v, 8);
            break;
        }
        case TParam::Kind::Integer: {
            const int64_t v = values[i]->Integer();
            std::memcpy(p, &v, 8);
            break;
        }
        case TParam::Kind::Date:
            StoreFbTimestamp(p, values[i]->Float());
            break;
        }
    }
    return FMetadata.get();
}

void TParamBinder::Reset()
{
    FMetadata.reset();
    FShape.clear();
}
