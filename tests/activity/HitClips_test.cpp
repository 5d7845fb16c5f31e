/*
 * Drives the whole recording path end to end: the controller fixture ticks the scan cycle on a
 * fake wall clock, board carrier changes start and end hits, a FeedSource pushes audio frames to
 * the clip recorder, and the tests read the clip column of the hit table in the activity database.
 * settle() is what lets the recorder's background reports reach the program, so every check on
 * clips or messages waits through it. Messages to the user are read from the scripted prompter,
 * and most tests also check that nothing was said at all.
 */
#include "activity/Recording.h"
#include "support/ControllerFixture.h"
#include "support/SoundServer.h"
#include "support/TestDatabase.h"

#include "audio/FeedSource.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace qlm::test {
namespace {

namespace fs = std::filesystem;
using activity::ActivityLog;

constexpr std::int64_t kRate = audio::ClipRecorder::kRate;

struct FakeWallClock final : activity::WallClock {
    // Starting wall time in ms. Each tick adds 10 before running, so the first hit in a test
    // begins at this value plus 10, which gives the ".010Z" in the clip name checked below.
    std::int64_t ms = 1'797'000'000'000;
    std::int64_t nowMs() override { return ms; }
};

// Recording with clips on, fed by the test's own input unless a test asks for the sound server.
class HitClipsTest : public ControllerFixture {
protected:
    FakeWallClock wall;
    FeedSource::Shared input;
    std::unique_ptr<activity::Recording> recording;

    void SetUp() override { openTemplate(); }
    // The feed is ended before the recording shuts down. recording is null when a test stops
    // before startRecording.
    void TearDown() override {
        endFeeding(input);
        if (recording)
            recording->shutDown();
    }
    // Recording is switched on in the settings before construction. With fed false no source is
    // passed, so the recording opens its own input from the sound server.
    void startRecording(bool fed = true) {
        settings.WriteSetting("RECORDING", "ENABLED", "1");
        recording = std::make_unique<activity::Recording>(
            controller, prompter, settings, &wall, fed ? std::make_unique<FeedSource>(input) : nullptr);
        ASSERT_TRUE(recording->start(dir.file("qlm/activity.db")));
    }
    fs::path clips() const { return dir.file("qlm/clips"); }
    // Each tick first moves the fake clock on by 10 ms, so n ticks stand for n × 10 ms of scan
    // time.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            wall.ms += 10;
            c.cycle.tick();
        }
    }
    // The carrier is set for the low byte of the last code sent to the port, which is whatever is
    // tuned now.
    void signal(bool on) { board.setCarrier(static_cast<std::uint8_t>(c.port.lastCode()), on); }
    // One hit of about `ms`, fed with audio around it; the hold-off ends it.
    void oneHit(int ms) {
        // Half a second of audio before the signal gives the pre-roll something to keep. The hit
        // then lasts ms/10 ticks and ms worth of frames; for 200 ms that is kRate × 200 / 1000.
        // The 1.5 s fed after it lets the hang run out and the clip close.
        feed(input, kRate / 2);
        signal(true);
        ticks(ms / 10);
        feed(input, kRate * ms / 1000);
        signal(false);
        ticks(40); // past the hold-off: the hit is written
        feed(input, kRate * 3 / 2);
    }
    // Ticks (the program takes the recorder's reports between them) until `done` or 3 s have passed.
    template <typename Done> bool settle(Done done) {
        // There are at most 300 rounds of 10 ms, so a condition that never holds costs 3 s and
        // then returns false.
        for (int i = 0; i < 300 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            c.cycle.tick();
        }
        return done();
    }
    // A null clip reads as "-". There is one entry per hit, in insertion order.
    std::vector<std::string> clipColumn() {
        return queryRows(dir.file("qlm/activity.db"), "SELECT coalesce(clip, '-') FROM hit ORDER BY id");
    }
};

TEST_F(HitClipsTest, AHitContinuedByTheHoldOffIsOneClipNamedInItsRow) {
    settings.WriteSetting("RECORDING", "PRE_ROLL_MS", "500");
    settings.WriteSetting("RECORDING", "HANG_MS", "250");
    startRecording();
    // Trace: the first signal tick is at +10 ms and starts the hit. The 100 ms gap is bridged by
    // the hold-off. The signal is first missing on the tick at +710 ms, which becomes the end, so
    // one row of 700 ms results.
    feed(input, kRate);
    signal(true);
    ticks(30);
    signal(false);
    ticks(10); // shorter than the hold-off
    signal(true);
    ticks(30);
    feed(input, kRate);
    signal(false);
    ticks(40);
    feed(input, kRate);
    // This waits until the single row no longer reads "-", meaning its clip has been named.
    ASSERT_TRUE(settle([&] { return clipColumn() != std::vector<std::string>{"-"}; }));
    const auto rows = recording->log().newest(ActivityLog::kAll, {}, 10);
    ASSERT_EQ(rows.size(), 1u);
    const auto& hit = rows[0].hit;
    // The clip file sits one day folder below the clips folder.
    EXPECT_EQ(fs::path(hit.clip).parent_path().parent_path(), clips());
    EXPECT_TRUE(fs::exists(hit.clip));
    EXPECT_EQ(fs::path(hit.clip).filename().string().find("2026-12-11T14-40-00.010Z_"), 0u) << hit.clip;
    EXPECT_EQ(hit.durationMs(), 700);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(HitClipsTest, TheCapDeletesTheOldestClipsAndTheirHitsKeepTheirRows) {
    // A 1 MB cap against two seeded 600 kB clips means the store is already over it. Adding one
    // more clip therefore has to remove the oldest.
    settings.WriteSetting("RECORDING", "MAX_MB", "1");
    // Two clips of an earlier day, 600 kB each, each named by a hit.
    {
        ActivityLog log;
        ASSERT_TRUE(log.open(dir.file("qlm/activity.db"))) << log.error();
        for (int day = 1; day <= 2; ++day) {
            activity::Hit hit;
            // day × 86 400 000 ms puts the hits one day apart. The folder names built from day + 1
            // come out as 1970-01-02 and 1970-01-03.
            hit.startMs = day * 86'400'000LL;
            hit.endMs = hit.startMs + 1000;
            hit.tag = "27.255";
            const fs::path clip = clips() / ("1970-01-0" + std::to_string(day + 1)) / "old.flac";
            fs::create_directories(clip.parent_path());
            // dir.write takes a path relative to the temporary folder, so the absolute clip path
            // is made relative first.
            dir.write(fs::relative(clip, dir.path()).string(), std::string(600'000, 'x'));
            ASSERT_TRUE(log.write(hit));
            ASSERT_TRUE(log.setClip(log.lastRowid(), clip.string()));
        }
    }
    startRecording();
    oneHit(200);
    ASSERT_TRUE(settle([&] { return clipColumn().size() == 3 && clipColumn()[2] != "-"; }));
    const auto column = clipColumn();
    EXPECT_EQ(column[0], "-"); // the oldest went; its hit stays
    EXPECT_EQ(column[1], (clips() / "1970-01-03" / "old.flac").string());
    EXPECT_TRUE(fs::exists(column[2]));
    // The emptied day folder goes along with its clip.
    EXPECT_FALSE(fs::exists(clips() / "1970-01-02"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(HitClipsTest, AClipsFolderThatCannotBeWrittenIsSaidOnceAndHitsGoOn) {
    fs::create_directories(dir.file("qlm"));
    // A plain file at qlm/clips keeps the store from making its folder.
    dir.write("qlm/clips", "a file where the folder should be");
    startRecording();
    oneHit(200);
    oneHit(200);
    ASSERT_TRUE(settle([&] { return !prompter.shown.empty(); }));
    settle([] { return false; }); // a moment more: nothing further is said
    // Two hits both failed to get a clip, yet only one message was shown.
    ASSERT_EQ(prompter.texts().size(), 1u);
    EXPECT_NE(prompter.texts()[0].find("could not be written"), std::string::npos) << prompter.texts()[0];
    EXPECT_NE(prompter.texts()[0].find(clips().string()), std::string::npos) << prompter.texts()[0];
    EXPECT_EQ(clipColumn(), (std::vector<std::string>{"-", "-"}));
    EXPECT_TRUE(recording->clips().on());
}

// The sound server's own side of things: none there, an input it does not have, an input that goes away.
TEST_F(HitClipsTest, NoSoundServerTurnsRecordingOffWithOneMessage) {
    // The variable is saved, then pointed at a socket path in the temporary folder where nothing
    // listens. It is restored before any assertion, so a failed check cannot leave it changed for
    // later tests.
    const char* before = std::getenv("PULSE_SERVER");
    const std::string kept = before ? before : "";
    ::setenv("PULSE_SERVER", ("unix:" + dir.file("no-server").string()).c_str(), 1);
    startRecording(false);
    const bool said = settle([&] { return !prompter.shown.empty(); });
    before ? ::setenv("PULSE_SERVER", kept.c_str(), 1) : ::unsetenv("PULSE_SERVER");
    ASSERT_TRUE(said);
    ASSERT_EQ(prompter.texts().size(), 1u);
    EXPECT_NE(prompter.texts()[0].find("Recording audio is off"), std::string::npos) << prompter.texts()[0];
    EXPECT_FALSE(recording->clips().on());
    signal(true); // scanning and the log go on
    ticks(20);
    signal(false);
    ticks(40);
    // With clips off, the hit is still logged, without a clip.
    EXPECT_EQ(clipColumn(), std::vector<std::string>{"-"});
    EXPECT_EQ(prompter.texts().size(), 1u);
}

TEST_F(HitClipsTest, AnInputTheServerDoesNotHaveIsNamedInTheMessage) {
    SoundServer server;
    // Skipped when no sound server can be reached, since the message names an input on a real
    // server.
    if (!server.running())
        GTEST_SKIP() << server.problem();
    settings.WriteSetting("RECORDING", "INPUT", "no.such.input");
    startRecording(false);
    ASSERT_TRUE(settle([&] { return !prompter.shown.empty(); }));
    ASSERT_EQ(prompter.texts().size(), 1u);
    EXPECT_NE(prompter.texts()[0].find("\"no.such.input\""), std::string::npos) << prompter.texts()[0];
    EXPECT_FALSE(recording->clips().on());
}

TEST_F(HitClipsTest, AnInputThatGoesAwaySaysSoOnceAndScanningGoesOn) {
    startRecording();
    feed(input, kRate / 2);
    signal(true);
    ticks(10);
    {
        // Setting lost under the feed's lock and notifying wakes the reader, as an input
        // disappearing would.
        std::lock_guard guard(input.lock);
        input.lost = true;
        input.changed.notify_all();
    }
    ASSERT_TRUE(settle([&] { return !prompter.shown.empty(); }));
    EXPECT_FALSE(recording->clips().on());
    signal(false);
    ticks(40);
    EXPECT_EQ(clipColumn().size(), 1u); // the hit is logged
    settle([] { return false; });
    EXPECT_EQ(prompter.texts().size(), 1u);
}

} // namespace
} // namespace qlm::test
