#pragma once

#include <benchmark/benchmark.h>

namespace qlm::bench {

// Allocations this program has made so far. Linking it replaces the global operator new with one that
// counts, so a benchmark can show whether a warm loop allocates.
long allocationCount();

// The benchmark's loop over `step`, with the allocations made per step as the counter `name`.
template <typename Step> void runCountingAllocations(benchmark::State& state, const char* name, Step step) {
    const long before = allocationCount();
    for (auto _ : state)
        step();
    state.counters[name] =
        benchmark::Counter(double(allocationCount() - before) / double(state.iterations()));
}

} // namespace qlm::bench
