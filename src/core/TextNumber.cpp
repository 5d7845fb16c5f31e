#include "core/TextNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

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
    // from_chars reads a point whatever the locale (strtod would want a comma under de_DE) and takes no
    // plus sign.
    std::string_view digits(number);
    if (digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0.0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Without an exponent only a long run of digits overflows, or a long run of zeros after the point
        // underflows; roundToInt16 refuses the infinity.
        const bool tiny = digits.find_first_of("123456789") > digits.find('.');
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return digits.front() == '-' ? -magnitude : magnitude;
    }
    return value;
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

std::string plainNumberText(long value) {
    // to_chars, like from_chars above, never consults the locale.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // Nothing may follow the sign but digits; from_chars takes a minus sign but no plus sign.
    const bool signed_ = !text.empty() && (text.front() == '+' || text.front() == '-');
    const std::string_view digits = signed_ ? text.substr(1) : text;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    if (text.front() == '+')
        text = digits;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::string signedNumberText(long value) { return value < 0 ? plainNumberText(value) : " " + plainNumberText(value); }

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80; // continuation bytes belong to the character before them
    return count;
}

} // namespace qlm
