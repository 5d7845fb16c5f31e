#pragma once

#include <functional>
#include <string>

namespace qlm::test {

// Runs body in a forked child (for what must not touch the test process, such as giving up capabilities).
// Returns body's result, empty when all went well, else a sentence saying what went wrong; or a sentence
// saying how the child died. The child must not use GoogleTest assertions.
std::string runInChild(const std::function<std::string()>& body);

} // namespace qlm::test
