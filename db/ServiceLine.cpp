/*
 * Decodes an answer laid out as an item byte, a two-byte length, the text and perhaps a mark that
 * the wait ended, checking each part against the size before reading it.
 */
#include "db/ServiceLine.h"

#include <firebird/Interface.h>

#include "runtime/Errors.h"

namespace {

[[noreturn]] void Unexpected()
{
    throw EDatabaseError(QStringLiteral("Resposta inesperada do gerenciador de serviços do Firebird."));
}

bool NothingYet(unsigned char item)
{
    return item == isc_info_svc_timeout || item == isc_info_data_not_ready;
}

}  // namespace

TServiceLine ParseServiceLine(const unsigned char* Answer, std::size_t Size)
{
    TServiceLine line;
    if (Size == 0)
        Unexpected();
    // An older manager may answer the wait's end alone.
    if (NothingYet(Answer[0]))
        return line;
    if (Answer[0] != isc_info_svc_line || Size < 3)
        Unexpected();
    // The length comes low byte first: 2C 01 means 300.
    const std::size_t length = std::size_t(Answer[1]) | (std::size_t(Answer[2]) << 8);
    if (3 + length > Size)
        Unexpected();
    line.Text = QString::fromUtf8(reinterpret_cast<const char*>(Answer + 3), int(length));
    const std::size_t next = 3 + length;
    // The bound is tested first, since the line may fill the whole answer and leave no byte for a
    // mark.
    line.Over = length == 0 && !(next < Size && NothingYet(Answer[next]));
    return line;
}
