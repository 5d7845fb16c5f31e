/*
 * Turns text, integers and reals into 16-bit tuning codes, giving none for anything that is not
 * whole or does not fit.
 */
#include "freqdb/CodeText.h"

#include "core/TextNumber.h"

#include <cmath>
#include <limits>

namespace qlm {

std::optional<std::int16_t> codeOfText(std::string_view text) {
    const auto value = wholeNumber(text);
    return value ? codeOfInteger(*value) : std::nullopt;
}

std::optional<std::int16_t> codeOfInteger(std::int64_t value) {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::optional<std::int16_t> codeOfReal(double value) {
    // NaN, infinities and fractions are refused first, so 3.0 gives 3 while 3.5 gives none; the
    // range check then keeps the cast from overflowing, so 1e9 gives none.
    if (!std::isfinite(value) || std::trunc(value) != value)
        return std::nullopt;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

} // namespace qlm
