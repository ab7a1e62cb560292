#pragma once

#include <QByteArray>

// How many times the bytes occur in the process's writable memory, read in pieces into a
// mapping of the search's own (left out of the search, and wiped after each piece, so
// that a search neither finds nor leaves copies of its own): needle itself is one of
// them. Regions larger than 256 MiB (a sanitizer's shadow memory) are left out; -1 when
// the memory cannot be read.
int OccurrencesInMemory(const QByteArray& needle);
