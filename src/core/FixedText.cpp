/*
 * Formats with std::to_chars in fixed notation, which ignores the locale; a result too long for
 * the 64-character buffer gives "?".
 */
#include "core/FixedText.h"

#include <charconv>

namespace qlm {

std::string fixedText(double value, int decimals) {
    char text[64];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace qlm
