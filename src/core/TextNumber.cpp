#include "core/TextNumber.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace qlm {

double numericValue(std::string_view text) {
    // Gather sign, digits and the first point, skipping blanks, until anything else stands.
    std::string number;
    number.reserve(24);
    bool signAllowed = true;
    bool pointSeen = false;
    bool digitSeen = false;
    for (char c : text) {
        if (c == ' ')
            continue;
        if ((c == '+' || c == '-') && signAllowed) {
            number += c;
        } else if (c >= '0' && c <= '9') {
            number += c;
            digitSeen = true;
        } else if (c == '.' && !pointSeen) {
            number += c;
            pointSeen = true;
        } else {
            break;
        }
        signAllowed = false;
    }
    if (!digitSeen)
        return 0.0;
    // strtod on the cleaned text; it can only overflow to infinity, which roundToInt16 refuses.
    return std::strtod(number.c_str(), nullptr);
}

std::optional<std::int16_t> roundToInt16(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // the default mode rounds halves to even
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<std::int16_t> textToInt16(std::string_view text) { return roundToInt16(numericValue(text)); }

std::string signedNumberText(long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string plainNumberText(long value) { return std::to_string(value); }

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80; // continuation bytes belong to the character before them
    return count;
}

} // namespace qlm
