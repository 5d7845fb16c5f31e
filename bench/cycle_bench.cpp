// The main cycle's cost: an idle tick, a scan step, and the scan rate the behaviour allows at 1 ms ticks.
#include "core/Clock.h"
#include "support/ControllerRig.h"

#include "AllocationCount.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace qlm::test {
namespace {

using Rig = ControllerRig;

void BM_IdleTick(benchmark::State& state) {
    Rig rig;
    rig.openTemplate();
    rig.c.tuner.SendCode();
    rig.c.cycle.tick();
    rig.c.cycle.tick();
    bench::runCountingAllocations(state, "allocs_per_tick", [&rig] { rig.c.cycle.tick(); });
}
BENCHMARK(BM_IdleTick);

// A scan step without its wait: the scan time is 1 (0.2 ms) and the clock is the fake one that jumps.
void BM_ScanStepTable(benchmark::State& state) {
    Rig rig;
    const auto path = rig.dir.file("large.mdb");
    makeLargeDatabase(path, static_cast<int>(state.range(0)));
    rig.c.panel.CD1FileName.set(path.string());
    rig.c.database.LoadDataBase();
    rig.clock.step = 1.0; // every reading passes the target: the wait costs two clock reads
    rig.c.scanner.scanButton();
    for (auto _ : state)
        rig.c.cycle.tick();
}
BENCHMARK(BM_ScanStepTable)->Arg(100000);

void BM_ScanStepFullBank(benchmark::State& state) {
    Rig rig;
    rig.openTemplate();
    std::vector<std::pair<int, std::string>> slots;
    for (int i = 0; i < 100; ++i) {
        const int khz = 26965 + 10 * i;
        slots.emplace_back(i, std::to_string(khz / 1000) + "." + std::to_string(khz % 1000));
    }
    rig.loadBank(slots);
    rig.c.panel.check1.set(true);
    rig.c.requests.clearBankRetune();
    rig.clock.step = 1.0;
    rig.c.scanner.scanButton();
    for (auto _ : state)
        rig.c.cycle.tick();
}
BENCHMARK(BM_ScanStepFullBank);

// The scan at one tick per millisecond on the real clock, as the window's timer drives it: a tick that
// outlasts its millisecond is followed at once by the next.
void BM_ScanRate(benchmark::State& state) {
    const int scanTime = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Rig rig;
        SteadyClock steady;
        ControllerParts c{rig.port, rig.settings, rig.prompter, steady};
        const auto path = rig.dir.file("QLM4.mdb");
        std::filesystem::copy_file(templateDatabase(), path);
        c.panel.CD1FileName.set(path.string());
        c.database.LoadDataBase();
        c.state.PortBase = kLpt1Data;
        c.panel.HScroll1.set(scanTime);
        c.scanner.scanButton();
        const auto writesBefore = rig.board.dataWrites();
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        auto next = start;
        while (clock::now() - start < std::chrono::seconds(1)) {
            c.cycle.tick();
            next += std::chrono::milliseconds(1);
            if (next > clock::now())
                std::this_thread::sleep_until(next);
            else
                next = clock::now();
        }
        const double seconds = std::chrono::duration<double>(clock::now() - start).count();
        state.counters["channels_per_s"] = double(rig.board.dataWrites() - writesBefore) / seconds;
    }
}
BENCHMARK(BM_ScanRate)->Arg(50)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qlm::test
