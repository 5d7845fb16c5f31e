// The activity log's cost: the idle tick with recording on against off, writing one hit, and opening the
// activity view (first page of the list and the band picture) on a log of 1,000,000 hits.
#include "activity/ActivityLog.h"
#include "activity/BandPicture.h"
#include "activity/Recording.h"
#include "port/ExampleSynthesizer.h"
#include "support/ControllerRig.h"
#include "support/SoundServer.h"

#include "AllocationCount.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <sys/resource.h>

namespace qlm::test {
namespace {

using activity::ActivityLog;

using Rig = ControllerRig;

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The idle tick on a quiet channel, then on a channel with a signal that stays on (the recorder follows
// it on every tick), each with recording off (0) and on (1), and on with a clip per hit (2: the recorder
// armed on a sound server of the benchmark's own, a clip being written while the signal stays on).
void BM_IdleTickRecording(benchmark::State& state) {
    const bool recordingOn = state.range(0) >= 1;
    const bool clips = state.range(0) == 2;
    const bool signal = state.range(1) == 1;
    std::unique_ptr<SoundServer> server;
    Rig rig;
    rig.openTemplate();
    rig.c.tuner.SendCode();
    if (clips) {
        server = std::make_unique<SoundServer>();
        if (!server->running()) {
            state.SkipWithError(server->problem().c_str());
            return;
        }
        rig.settings.WriteSetting("RECORDING", "ENABLED", "1");
        rig.settings.WriteSetting("RECORDING", "INPUT", "tone");
    }
    activity::Recording recording(rig.controller, rig.prompter, rig.settings);
    if (recordingOn && !recording.start(rig.dir.file("activity.db")))
        state.SkipWithError(recording.log().error().c_str());
    if (clips && !recording.clips().on())
        state.SkipWithError("the clip recorder did not start");
    rig.board.setCarrier(static_cast<std::uint8_t>(rig.c.port.lastCode()), signal);
    rig.c.cycle.tick();
    rig.c.cycle.tick();
    bench::runCountingAllocations(state, "allocs_per_tick", [&rig] { rig.c.cycle.tick(); });
    state.SetLabel(std::string(clips         ? "recording with clips"
                               : recordingOn ? "recording on"
                                             : "recording off") +
                   (signal ? ", signal on" : ", quiet"));
    recording.shutDown();
}
BENCHMARK(BM_IdleTickRecording)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1});

activity::Hit sampleHit(std::int64_t startMs, std::int16_t code) {
    activity::Hit hit;
    hit.startMs = startMs;
    hit.endMs = startMs + 2000 + (startMs % 6000);
    hit.code = code;
    hit.tag = "27.255";
    hit.channel = "23";
    hit.id = "CB 23";
    hit.source = "QLM4.mdb";
    hit.mode = activity::ScanMode::Scan;
    return hit;
}

// One hit written as the recorder writes it when a hit ends: its own transaction, WAL, synchronous=NORMAL.
void BM_WriteHit(benchmark::State& state) {
    TempDir dir;
    ActivityLog log;
    if (!log.open(dir.file("activity.db")))
        state.SkipWithError(log.error().c_str());
    std::int64_t t = nowMs();
    const auto codes = ExampleSynthesizer::cbChannelCodes();
    std::size_t i = 0;
    for (auto _ : state) {
        t += 5000;
        if (!log.write(sampleHit(t, codes[i++ % codes.size()])))
            state.SkipWithError(log.error().c_str());
    }
}
BENCHMARK(BM_WriteHit)->Unit(benchmark::kMicrosecond);

// A log of n hits over the last 60 days on the 40 CB channels, made once per run.
const std::filesystem::path& bigLog(int n) {
    static TempDir dir;
    static std::filesystem::path path;
    if (!path.empty())
        return path;
    path = dir.file("activity-big.db");
    {
        ActivityLog log;
        if (!log.open(path))
            throw std::runtime_error(log.error());
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO hit(start_ms, end_ms, code, tag, channel, station, source, mode) "
                       "VALUES (?, ?, ?, ?, ?, ?, 'QLM4.mdb', 'scan')",
                       -1, &insert, nullptr);
    const auto codes = ExampleSynthesizer::cbChannelCodes();
    const std::int64_t end = nowMs();
    const std::int64_t span = 60LL * 86'400'000;
    for (int i = 0; i < n; ++i) {
        const std::int64_t start = end - span + span * i / n;
        const std::int16_t code = codes[static_cast<std::size_t>(i * 7) % codes.size()];
        const int channel = 40 - code + 30; // not the band plan; a label is all the view needs
        const std::string tag = "27." + std::to_string(code);
        sqlite3_bind_int64(insert, 1, start);
        sqlite3_bind_int64(insert, 2, start + 1500 + (i * 37) % 6000);
        sqlite3_bind_int(insert, 3, code);
        sqlite3_bind_text(insert, 4, tag.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, std::to_string(channel).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, "a station", -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What the window does when it opens: open the log, read the list's first page, draw the band picture.
void BM_OpenView(benchmark::State& state) {
    const auto span = static_cast<activity::Span>(state.range(0));
    const auto& path = bigLog(1'000'000);
    const long rssBefore = maxRssKb();
    std::size_t listed = 0;
    std::size_t channels = 0;
    for (auto _ : state) {
        ActivityLog log;
        if (!log.open(path))
            state.SkipWithError(log.error().c_str());
        const auto now = nowMs();
        listed = log.newest(activity::spanStart(span, now), {}, 200).size();
        channels = activity::BandPicture::make(log, span, now, 200).rows.size();
    }
    state.counters["listed"] = double(listed);
    state.counters["channels"] = double(channels);
    state.counters["rss_growth_kb"] = double(maxRssKb() - rssBefore);
    state.SetLabel(std::string(activity::spanName(span)));
}
BENCHMARK(BM_OpenView)
    ->Arg(static_cast<int>(activity::Span::TenMinutes))
    ->Arg(static_cast<int>(activity::Span::Hour))
    ->Arg(static_cast<int>(activity::Span::Day))
    ->Arg(static_cast<int>(activity::Span::All))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qlm::test
