/*
 * Turns frequency text into whole hertz and back. hertz strips blanks and a unit, then reads the
 * whole part and up to six decimals as integers, so no floating-point rounding enters. sixDecimals
 * formats the hertz count, and shortText trims its result.
 */
#include "channels/Megahertz.h"

#include "core/PlainText.h"
#include "core/TextNumber.h"

#include <cstdio>

namespace qlm {

namespace {

constexpr std::int64_t kPerMegahertz = 1'000'000;
// Far above any radio frequency, far below where the sums could overflow.
constexpr std::int64_t kMaxWhole = 1'000'000'000;

bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Only plain digits pass, so a sign, blank or other character gives none; this is how negative
// values are refused.
std::optional<std::int64_t> digitsValue(std::string_view digits) {
    if (digits.empty() || !allDigits(digits))
        return std::nullopt;
    const auto value = wholeNumber(digits);
    if (!value || *value > kMaxWhole)
        return std::nullopt;
    return value;
}

using text::trimmed;

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

std::optional<std::int64_t> Megahertz::hertz(std::string_view text) {
    text = trimmed(text);
    // Kilohertz takes whole numbers only: "27405 kHz" is 27 405 000 Hz, while "27405.5 kHz" is
    // none.
    if (endsWith(text, " kHz")) {
        const auto kilo = digitsValue(trimmed(text.substr(0, text.size() - 4)));
        return kilo ? std::optional<std::int64_t>(*kilo * 1000) : std::nullopt;
    }
    if (endsWith(text, " MHz"))
        text = trimmed(text.substr(0, text.size() - 4));
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        const auto whole = digitsValue(text);
        return whole ? std::optional<std::int64_t>(*whole * kPerMegahertz) : std::nullopt;
    }
    const std::string_view wholePart = text.substr(0, point);
    const std::string_view fraction = text.substr(point + 1);
    // "." alone is none, while "27." and ".5" are read.
    if ((wholePart.empty() && fraction.empty()) || fraction.size() > 6 || !allDigits(fraction))
        return std::nullopt;
    const auto whole = wholePart.empty() ? std::optional<std::int64_t>(0) : digitsValue(wholePart);
    if (!whole)
        return std::nullopt;
    std::int64_t micro = 0;
    // The fraction is padded to six digits: "27.405" gives micro 405000, so the result is 27 405
    // 000 Hz.
    for (std::size_t i = 0; i < 6; ++i)
        micro = micro * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    return *whole * kPerMegahertz + micro;
}

std::string Megahertz::sixDecimals(std::int64_t hertz) {
    char text[40];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(hertz / kPerMegahertz),
                  static_cast<long long>(hertz % kPerMegahertz));
    return text;
}

std::string Megahertz::shortText(std::int64_t hertz) {
    std::string text = sixDecimals(hertz);
    // Zeros are trimmed down to three decimals at most: "462.562500" becomes "462.5625" and
    // "27.000000" becomes "27.000".
    while (text.size() > text.find('.') + 4 && text.back() == '0')
        text.pop_back();
    return text;
}

} // namespace qlm
