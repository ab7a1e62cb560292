/*
 * Holds the error text in both QString and UTF-8, and finds the best text for any standard
 * exception.
 */
#include "runtime/Errors.h"

// FMessage is declared first, so it is already filled when FUtf8 converts it.
Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

bool EDatabaseError::HasCode(long code) const noexcept
{
    for (const long c : FCodes)
        if (c == code)
            return true;
    return false;
}

QString ErrorText(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}
