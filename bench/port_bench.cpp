#include "core/ControllerState.h"
#include "port/PortLink.h"
#include "port/SimulatedBoard.h"
#include "support/ScriptedPrompter.h"

#include <benchmark/benchmark.h>

namespace {

// Scanning polls once per code; through the simulated board a poll should cost next to nothing.
void PollStatusOnSimulatedBoard(benchmark::State& run) {
    qlm::SimulatedBoard board;
    qlm::ControllerState state;
    state.PortBase = qlm::kLpt1Data;
    qlm::test::ScriptedPrompter prompter;
    qlm::PortLink link(board, state, prompter);
    board.setCarrier(74, true);
    link.WriteCode(74);
    for (auto _ : run)
        benchmark::DoNotOptimize(link.PollStatus());
}
BENCHMARK(PollStatusOnSimulatedBoard);

} // namespace
