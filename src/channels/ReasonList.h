#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qlm {

// The reasons a list of rows was refused or skipped, for a message: a line break, then the first `shown`
// reasons one a line, then "and N more" for the rest. A line break inside a reason becomes a blank.
std::string reasonList(const std::vector<std::string>& reasons, std::size_t shown = 10);

} // namespace qlm
