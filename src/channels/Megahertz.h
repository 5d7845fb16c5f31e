#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {

// Frequencies written in MHz, as frequency tags ("27.405") and CHIRP's Frequency column ("27.405000")
// write them. Read into whole hertz so that "27.405" and "27.405000" are one frequency.
class Megahertz {
public:
    // "27.405", "27.405000", "27", ".5", "27.405 MHz", "27405 kHz"; blanks around are ignored. None for
    // anything else, a negative value, or more than six decimals (finer than 1 Hz).
    static std::optional<std::int64_t> hertz(std::string_view text);
    // Six decimals: "27.405000".
    static std::string sixDecimals(std::int64_t hertz);
    // As a tag shows it: at least three decimals, no trailing zeros past them ("27.405", "462.5625").
    static std::string shortText(std::int64_t hertz);
};

} // namespace qlm
