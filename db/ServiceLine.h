#pragma once

#include <QString>
#include <cstddef>

// One answer of the services manager to a request for a line of a service's output. The
// manager answers an empty line also when its wait ran out or nothing was ready yet, and
// says so right after the line: only an empty line without such a mark means the service
// has finished.
struct TServiceLine {
    bool Over = false;
    QString Text;
};

// Reads the answer's first Size bytes. Raises EDatabaseError for an answer of another shape.
TServiceLine ParseServiceLine(const unsigned char* Answer, std::size_t Size);
