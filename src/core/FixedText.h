#pragma once

#include <string>

namespace qlm {

// A number with a fixed count of decimals and a point as the decimal mark, whatever the locale: the
// figures QLM prints are read by scripts, and Qt switches the C library to the desktop's locale.
std::string fixedText(double value, int decimals);

} // namespace qlm
