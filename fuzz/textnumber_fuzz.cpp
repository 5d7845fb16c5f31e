// The text-number rules against a plain reference: the value of a text is the value strtod gives for the
// sign, digits and first point that the text begins with once its blanks are gone. The harness never sets
// a locale, so strtod reads a point as the decimal point here.
#include "core/TextNumber.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

double reference(std::string_view text) {
    std::string number;
    bool pointSeen = false;
    bool digitSeen = false;
    for (char c : text) {
        if (c == ' ')
            continue;
        if ((c == '+' || c == '-') && number.empty())
            number += c;
        else if (c >= '0' && c <= '9')
            number += c, digitSeen = true;
        else if (c == '.' && !pointSeen)
            number += c, pointSeen = true;
        else
            break;
    }
    return digitSeen ? std::strtod(number.c_str(), nullptr) : 0.0;
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = qlm::numericValue(text);
    if (!same(value, reference(text)))
        std::abort();

    const auto rounded = qlm::roundToInt16(value);
    if (rounded) {
        if (std::fabs(value - *rounded) > 0.5)
            std::abort();
        // Printed and read again, a 16-bit value comes back whole in both text forms.
        if (qlm::numericValue(qlm::plainNumberText(*rounded)) != *rounded ||
            qlm::numericValue(qlm::signedNumberText(*rounded)) != *rounded)
            std::abort();
    } else if (std::isfinite(value) && std::fabs(value) < 32767.5) {
        std::abort();
    }
    if (qlm::textToInt16(text) != rounded)
        std::abort();
    return 0;
}
