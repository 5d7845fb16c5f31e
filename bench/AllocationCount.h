#pragma once

namespace qlm::bench {

// Allocations this program has made so far. Linking it replaces the global operator new with one that
// counts, so a benchmark can show whether a warm loop allocates.
long allocationCount();

} // namespace qlm::bench
