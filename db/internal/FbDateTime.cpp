/*
 * Converts between the two day counts by a fixed shift and between fractions of a day and ticks,
 * 864000000 to the day.
 */
#include "db/internal/FbDateTime.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kDateShift = 15018;
constexpr long long kTicksPerDay = 86400LL * 10000;

}  // namespace

TDateTime FbDateToDateTime(int32_t date)
{
    return date - kDateShift;
}

TDateTime FbTimestampToDateTime(int32_t date, uint32_t time)
{
    return FbDateToDateTime(date) + time / static_cast<double>(kTicksPerDay);
}

void StoreFbTimestamp(unsigned char* p, TDateTime dt)
{
    // Truncates toward zero: -1.25 splits into day -1 and 0.25, stored as 15017 and 216000000.
    const double whole = dt < 0 ? -std::floor(-dt) : std::floor(dt);
    const int32_t date = static_cast<int32_t>(whole) + kDateShift;
    const uint32_t time = static_cast<uint32_t>(std::llround(std::fabs(dt - whole) * 86400.0 * 10000.0) % kTicksPerDay);
    std::memcpy(p, &date, 4);
    std::memcpy(p + 4, &time, 4);
}
