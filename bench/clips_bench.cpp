// The cost of recording a clip per hit, on a sound server of the benchmark's own (PulseAudio, its input
// "tone" playing 1 kHz): the process's CPU while the recorder is armed with no hit, and while it writes a
// clip; the time from a hit's start mark to its first samples handed to the encoder. The idle tick with
// clips armed is BM_IdleTickRecording in activity_bench.
#include "audio/ClipRecorder.h"
#include "audio/PulseSource.h"
#include "support/SoundServer.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace qlm::test {
namespace {

std::int64_t cpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

std::int64_t wallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

SoundServer& server() {
    static SoundServer s;
    return s;
}

struct Armed {
    TempDir dir;
    audio::ClipStore store{dir.file("clips")};
    audio::ClipRecorder recorder{store, std::make_unique<audio::PulseSource>()};
    Armed(benchmark::State& state, const char* input) {
        recorder.start({input, 1000, 1000, 1LL << 30});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!recorder.running())
            state.SkipWithError("the recorder did not start");
    }
};

// The whole process's CPU per second of wall time, as a percentage of one core: 0 armed with no hit,
// 1 while a clip is written.
void BM_RecorderCpu(benchmark::State& state) {
    if (!server().running()) {
        state.SkipWithError(server().problem().c_str());
        return;
    }
    const bool clip = state.range(0) == 1;
    Armed armed(state, "tone");
    const std::int64_t start = wallMs();
    if (clip)
        armed.recorder.hitBegan(start, "27.255");
    double percent = 0;
    for (auto _ : state) {
        const auto wall0 = std::chrono::steady_clock::now();
        const std::int64_t cpu0 = cpuNs();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double wallNs = double(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - wall0)
                .count());
        percent = 100.0 * double(cpuNs() - cpu0) / wallNs;
        state.SetIterationTime(wallNs / 1e9);
    }
    if (clip)
        armed.recorder.hitEnded(start, wallMs(), 1);
    state.counters["cpu_percent"] = percent;
    state.SetLabel(clip ? "writing a clip" : "armed, no hit");
}
BENCHMARK(BM_RecorderCpu)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// From the main cycle's start mark to the clip's first samples (its pre-roll) handed to the encoder, with
// the input an output's monitor, as the clip test records it. (The server's sine source hands over its
// samples in large blocks of its own, whatever the stream asks for.)
void BM_StartLatency(benchmark::State& state) {
    if (!server().running()) {
        state.SkipWithError(server().problem().c_str());
        return;
    }
    Armed armed(state, "qlmtest.monitor");
    std::int64_t hit = wallMs();
    for (auto _ : state) {
        hit += 1000; // a new name for each clip
        const std::int64_t before = armed.recorder.lastStartLatencyNs();
        armed.recorder.hitBegan(hit, "27.255");
        while (armed.recorder.lastStartLatencyNs() == before)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.SetIterationTime(double(armed.recorder.lastStartLatencyNs()) / 1e9);
        armed.recorder.hitEnded(hit, hit, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // the hang: the clip ends
        armed.recorder.takeEvents();
    }
}
BENCHMARK(BM_StartLatency)->Iterations(5)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qlm::test
