#pragma once

#include <utility>
#include <vector>

#include "db/Charset.h"
#include "db/internal/FbRef.h"

namespace Firebird {
class IMessageMetadata;
class IStatement;
}  // namespace Firebird

class TParam;

// The input message of a statement, the mirror of TRowBuffer: the parameters' values
// laid out as the server reads them. The message's description is kept while the values
// keep their kinds and fit its lengths, so a statement run once per row describes it once.
class TParamBinder {
public:
    // Lays out one value for each of the statement's markers, in order; null when it has
    // none. Raises EDatabaseError when the server expects another number of values.
    Firebird::IMessageMetadata* Bind(Firebird::IStatement* statement, const std::vector<const TParam*>& values,
                                     TCharset charset);
    unsigned char* Buffer() { return FBuffer.data(); }
    // The statement changed: its next message is described anew.
    void Reset();

private:
    TFbRef<Firebird::IMessageMetadata> FMetadata;
    std::vector<std::pair<int, unsigned>> FShape;  // kind and length of each value
    std::vector<unsigned char> FBuffer;
};
