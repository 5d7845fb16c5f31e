#pragma once

#include <functional>

namespace qlm::test {

// Runs body in a forked child that has dropped every capability, so file permissions hold even when the
// suite runs as root (root with CAP_DAC_OVERRIDE would write a read-only file). Returns the child's exit
// status: body's result, or 255 when the child could not drop its capabilities or crashed.
// The child must not use GoogleTest assertions; it reports through its exit status.
int runUnprivileged(const std::function<int()>& body);

} // namespace qlm::test
