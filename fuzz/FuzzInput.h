#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The bytes read as UTF-16 code units in the machine's order, so that every unit,
// unpaired surrogates included, reaches the code under test. An odd last byte is dropped.
inline QString TextFromBytes(const uint8_t* data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    if (size >= 2)
        std::memcpy(text.data(), data, size / 2 * 2);
    return text;
}

// A broken promise crashes the target, so that libFuzzer keeps the input that broke it.
inline void Require(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}
