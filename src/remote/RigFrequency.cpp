/*
 * Converts between megahertz tags and whole hertz for the protocol's frequency arguments and
 * answers.
 */
#include "remote/RigFrequency.h"

#include <charconv>
#include <cmath>

namespace qlm::remote {

namespace {
constexpr double kMaxHertz = 1e12; // far beyond any radio, short of what the integers hold
}

std::optional<std::int64_t> tagHertz(std::string_view tag) {
    while (!tag.empty() && tag.front() == ' ')
        tag.remove_prefix(1);
    while (!tag.empty() && tag.back() == ' ')
        tag.remove_suffix(1);
    const auto point = tag.find('.');
    const std::string_view whole = tag.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view{} : tag.substr(point + 1);
    // At most six whole digits keep the result below 10^12, well inside int64. A second point
    // lands in decimals and fails the digit check.
    if (whole.empty() || whole.size() > 6 || decimals.size() > 6)
        return std::nullopt;
    std::int64_t hertz = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9')
            return std::nullopt;
        hertz = hertz * 10 + (c - '0');
    }
    std::int64_t fraction = 0;
    // Decimals are padded to six digits, so the fraction is in hertz: "27.405" gives 27 and
    // 405000, hence 27405000.
    for (std::size_t i = 0; i < 6; ++i) {
        const char c = i < decimals.size() ? decimals[i] : '0';
        if (c < '0' || c > '9')
            return std::nullopt;
        fraction = fraction * 10 + (c - '0');
    }
    return hertz * 1000000 + fraction;
}

std::optional<std::string> hertzTag(std::string_view argument) {
    double hertz = 0;
    const char* end = argument.data() + argument.size();
    const auto [stop, error] = std::from_chars(argument.data(), end, hertz);
    // The whole argument must parse, and NaN fails !(hertz > 0).
    if (error != std::errc{} || stop != end || !(hertz > 0) || hertz > kMaxHertz)
        return std::nullopt;
    const double kilohertz = hertz / 1000;
    if (kilohertz != std::floor(kilohertz))
        return std::nullopt;
    const auto k = static_cast<std::int64_t>(kilohertz);
    // Example: 27005000 Hz is 27005 kHz, which gives "27" and "005", so "27.005".
    std::string fraction = std::to_string(k % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(k / 1000) + "." + fraction;
}

} // namespace qlm::remote
