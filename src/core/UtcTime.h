#pragma once

#include <cstdint>
#include <ctime>

namespace qlm {

// A moment in milliseconds since the epoch as UTC calendar parts, with the milliseconds apart. A moment
// before the epoch still has milliseconds from 0 to 999.
struct UtcTime {
    std::tm parts{};
    int millis = 0;
};

UtcTime utcTime(std::int64_t ms);

} // namespace qlm
