#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qlm {

// The tuning code held in a DECIMAL text: blanks around it, an optional sign and decimal digits, and a value
// a 16-bit integer holds. Anything else ("12abc", "1.5", "70000", "") is no code. Stricter than the
// lenient numericValue rules on purpose: a code typed into the table must be exactly what is stored.
std::optional<std::int16_t> codeOfText(std::string_view text);

// The code of a number as the file holds it: whole and within 16 bits, else none.
std::optional<std::int16_t> codeOfInteger(std::int64_t value);
std::optional<std::int16_t> codeOfReal(double value);

} // namespace qlm
