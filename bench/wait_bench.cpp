// The scan-time wait on the real clock: how far past its target it ends (median and 99th percentile) and
// how much CPU time it burns, at scan times 1 (0.2 ms), 50 (10 ms) and 1000 (200 ms). And the floor under
// the idle main cycle: what a bare thread pays to be woken by a 1 ms timer, with nothing else to do.
#include "core/Clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <vector>

namespace qlm::test {
namespace {

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> values, double p) {
    const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(k), values.end());
    return values[k];
}

void report(benchmark::State& state, const std::vector<double>& overshoot, double cpu, double waited) {
    state.counters["overshoot_median_us"] = percentile(overshoot, 0.5) * 1e6;
    state.counters["overshoot_p99_us"] = percentile(overshoot, 0.99) * 1e6;
    state.counters["overshoot_max_us"] = *std::max_element(overshoot.begin(), overshoot.end()) * 1e6;
    state.counters["cpu_us_per_wait"] = cpu / static_cast<double>(overshoot.size()) * 1e6;
    state.counters["cpu_share_pct"] = 100.0 * cpu / waited;
}

// As SendCode waits: the target is the scan time from a reading taken just before. `wait` is how the
// clock is held until the target.
template <typename Wait> void measureWaits(benchmark::State& state, SteadyClock& clock, Wait wait) {
    const double length = static_cast<double>(state.range(0)) * 0.0002;
    std::vector<double> overshoot;
    double cpu = 0;
    double waited = 0;
    for (auto _ : state) {
        const double cpuBefore = threadCpuSeconds();
        const double start = clock.now();
        const double target = start + length;
        wait(target);
        const double end = clock.now();
        cpu += threadCpuSeconds() - cpuBefore;
        waited += end - start;
        overshoot.push_back(end - target);
    }
    report(state, overshoot, cpu, waited);
}

void BM_ScanTimeWait(benchmark::State& state) {
    SteadyClock clock;
    for (int i = 0; i < 20; ++i) // let the margin settle on this machine's wake-up latency
        clock.waitUntil(clock.now() + 0.0002);
    measureWaits(state, clock, [&clock](double target) { clock.waitUntil(target); });
    state.counters["spin_margin_us"] = clock.spinMargin() * 1e6;
}
BENCHMARK(BM_ScanTimeWait)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanTimeWait)->Arg(50)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanTimeWait)->Arg(1000)->Iterations(15)->Unit(benchmark::kMillisecond);

// The busy wait it replaced, for comparison: the whole wait on the CPU.
void BM_BusyWait(benchmark::State& state) {
    SteadyClock clock;
    measureWaits(state, clock, [&clock](double target) { clock.Clock::waitUntil(target); });
}
BENCHMARK(BM_BusyWait)->Arg(50)->Iterations(100)->Unit(benchmark::kMillisecond);

// One iteration is one expiry of a periodic 1 ms timerfd, waited for as the window's event loop waits for
// the main cycle's tick: poll, then read. cpu_us_per_wake is the least CPU time an idle tick can cost on this
// machine; scripts/measure prints the whole program's figure beside it.
void BM_BareTimerWake(benchmark::State& state) {
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("no timerfd");
        return;
    }
    const itimerspec period{{0, 1'000'000}, {0, 1'000'000}};
    timerfd_settime(fd, 0, &period, nullptr);
    pollfd ready{fd, POLLIN, 0};
    std::uint64_t expirations = 0;
    std::uint64_t wakes = 0;
    const double cpuBefore = threadCpuSeconds();
    for (auto _ : state) {
        poll(&ready, 1, -1);
        if (read(fd, &expirations, sizeof expirations) == sizeof expirations)
            ++wakes;
    }
    const double cpu = threadCpuSeconds() - cpuBefore;
    close(fd);
    state.counters["cpu_us_per_wake"] = cpu / static_cast<double>(wakes) * 1e6;
    state.counters["cpu_share_pct"] = cpu / (static_cast<double>(wakes) * 0.001) * 100.0;
}
BENCHMARK(BM_BareTimerWake)->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qlm::test
