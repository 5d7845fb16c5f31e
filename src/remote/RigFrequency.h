#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlm::remote {

// A frequency tag ("27.405", MHz) in whole hertz: 27405000. Blanks around it are ignored; a tag that is
// no plain decimal number of at most six decimals has no frequency.
std::optional<std::int64_t> tagHertz(std::string_view tag);

// The tag a frequency argument in hertz names ("27405000", "27405000.000000", "2.7405e7"): three
// decimals of megahertz, "27.405". Only whole kilohertz name a tag; anything else is no frequency.
std::optional<std::string> hertzTag(std::string_view argument);

} // namespace qlm::remote
