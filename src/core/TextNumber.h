#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The program's one set of rules for numbers held as text: field contents, settings values, keypad entries.
namespace qlm {

// Blanks are ignored wherever they stand; then an optional sign and digits with at most one decimal point
// are read from the start. A text that begins with no number is worth 0.
double numericValue(std::string_view text);

// Rounds to the nearest integer, a tie going to the even one (2.5 -> 2, 3.5 -> 4). A value that a 16-bit
// integer cannot hold gives nullopt: it is reported to the caller, never wrapped.
std::optional<std::int16_t> roundToInt16(double value);

// A whole number and nothing else, for values that must be exact (a port, a slot, a count of
// milliseconds, a code): blanks and tabs around it, one optional sign, decimal digits. Anything more, or a
// value beyond 64 bits, gives nullopt.
std::optional<std::int64_t> wholeNumber(std::string_view text);

// numericValue followed by roundToInt16.
std::optional<std::int16_t> textToInt16(std::string_view text);

// " 5", " 0", "-3": a blank before zero and positive numbers.
std::string signedNumberText(long value);

// "5", "0", "-3".
std::string plainNumberText(long value);

// The length of an entry in characters, not bytes: a letter typed in another script counts once.
std::size_t characterCount(std::string_view utf8);

} // namespace qlm
