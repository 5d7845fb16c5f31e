/*
 * Converts epoch milliseconds to UTC calendar parts with gmtime_r, keeping the milliseconds apart.
 */
#include "core/UtcTime.h"

namespace qlm {

UtcTime utcTime(std::int64_t ms) {
    std::int64_t seconds = ms / 1000;
    std::int64_t millis = ms % 1000;
    // Division truncates toward zero: -1 ms gives 0 s and -1, corrected to -1 s and 999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    UtcTime time;
    const auto t = static_cast<std::time_t>(seconds);
    gmtime_r(&t, &time.parts);
    time.millis = static_cast<int>(millis);
    return time;
}

} // namespace qlm
