/*
 * Tests ClipRecorder, which takes frames from its source on its own and turns hitBegan/hitEnded
 * calls into FLAC files in a ClipStore, reporting back through events drained with takeEvents. A
 * clip is the pre-roll kept before the hit, the hit itself, and a hang after it. The tests feed
 * exact frame counts through FeedSource and check the length read back with libsndfile. Further
 * tests cover a new hit cutting the hang short, an input that goes away or cannot be opened, a
 * folder that cannot be made, and a write that fails part way.
 */
#include "audio/ClipRecorder.h"
#include "support/Child.h"
#include "support/TempDir.h"

#include "FeedSource.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace qlm::test {
namespace {

using audio::ClipEvent;
using audio::ClipRecorder;

constexpr std::int64_t kRate = ClipRecorder::kRate;
constexpr std::int64_t kStartMs = 1'797'000'000'000; // 2026-12-13T...

struct Clip {
    // frames stays -1 when the file cannot be opened, which tells that case apart from an empty
    // clip (0).
    std::int64_t frames = -1;
    std::int16_t first = 0;
};

Clip readClip(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    // Counted by reading: a clip cut short by a failed write may not know its own length.
    Clip clip;
    std::vector<std::int16_t> block(4096);
    clip.frames = 0;
    // sf_read_short returns how many values it read into the block, and 0 at the end. first is
    // taken only from the first block read.
    for (sf_count_t n; (n = sf_read_short(file, block.data(), static_cast<sf_count_t>(block.size()))) > 0;) {
        if (clip.frames == 0)
            clip.first = block[0];
        clip.frames += n;
    }
    sf_close(file);
    return clip;
}

class ClipRecorderTest : public ::testing::Test {
protected:
    TempDir dir;
    audio::ClipStore store{dir.file("clips")};
    FeedSource::Shared input;
    ClipRecorder recorder{store, std::make_unique<FeedSource>(input)};
    std::vector<ClipEvent> events;

    // The defaults are a 1 s pre-roll, a 1 s hang and a 1 GiB cap.
    void start(std::int64_t preRollMs = 1000, std::int64_t hangMs = 1000, std::int64_t maxBytes = 1 << 30) {
        recorder.start({"", preRollMs, hangMs, maxBytes});
    }
    void TearDown() override {
        endFeeding(input);
        recorder.stop();
    }
    // Waits for an event of this kind; the events so far are kept in `events`.
    const ClipEvent* waitFor(ClipEvent::Kind kind) {
        for (int i = 0; i < 300; ++i) {
            for (auto& event : recorder.takeEvents())
                events.push_back(std::move(event));
            for (const auto& event : events)
                if (event.kind == kind)
                    return &event;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return nullptr;
    }
};

TEST_F(ClipRecorderTest, AClipIsThePreRollTheHitAndTheHang) {
    start();
    feed(input, kRate * 3 / 2); // 1.5 s before the hit: the pre-roll keeps its last second
    recorder.hitBegan(kStartMs, "27.255");
    feed(input, kRate * 2);
    recorder.hitEnded(kStartMs, kStartMs + 2000, 7);
    feed(input, kRate); // the hang
    const ClipEvent* finished = waitFor(ClipEvent::Kind::Finished);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->rowid, 7);
    EXPECT_EQ(finished->path, store.pathFor(kStartMs, "27.255"));
    EXPECT_EQ(finished->path.parent_path().filename(), "2026-12-11");
    EXPECT_EQ(finished->path.filename(), "2026-12-11T14-40-00.000Z_27.255.flac");
    const Clip clip = readClip(finished->path);
    // 1 s pre-roll + 2 s hit + 1 s hang makes 4 s of frames.
    EXPECT_EQ(clip.frames, kRate * 4);
    // The pre-roll keeps the last second of the 1.5 s fed, so the clip begins kRate/2 frames into
    // the input.
    EXPECT_EQ(clip.first, kRate / 2 + 1); // the sample half a second into the input
}

TEST_F(ClipRecorderTest, ANewHitCutsTheHangShortAndStartsItsOwnClip) {
    // With a 0.5 s pre-roll and a 1 s hang, clip 1 is 0.5 + 1 + 0.3 s, because the hang stops when
    // the second hit begins 0.3 s after the first ended. Clip 2 is a 0.5 s pre-roll (audio that
    // clip 1 also holds) + 0.5 s hit + 1 s hang.
    start(500, 1000);
    feed(input, kRate);
    recorder.hitBegan(kStartMs, "27.255");
    feed(input, kRate);
    recorder.hitEnded(kStartMs, kStartMs + 1000, 1);
    feed(input, kRate * 3 / 10);
    recorder.hitBegan(kStartMs + 1300, "27.405");
    feed(input, kRate / 2);
    recorder.hitEnded(kStartMs + 1300, kStartMs + 1800, 2);
    feed(input, kRate);
    ASSERT_TRUE(waitFor(ClipEvent::Kind::Finished));
    // Keeps draining for up to 1 s more until two Finished events are in hand.
    for (int i = 0; i < 100 && std::count_if(events.begin(), events.end(),
                                             [](auto& e) { return e.kind == ClipEvent::Kind::Finished; }) < 2;
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (auto& event : recorder.takeEvents())
            events.push_back(std::move(event));
    }
    // Exactly two events arrived, and both are Finished.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(readClip(events[0].path).frames, kRate / 2 + kRate + kRate * 3 / 10);
    EXPECT_EQ(readClip(events[1].path).frames, kRate / 2 + kRate / 2 + kRate);
    EXPECT_EQ(events[1].rowid, 2);
}

TEST_F(ClipRecorderTest, AnInputThatGoesAwayEndsTheClipAndRecording) {
    start();
    feed(input, kRate);
    recorder.hitBegan(kStartMs, "27.255");
    feed(input, kRate / 2);
    {
        std::lock_guard guard(input.lock);
        input.lost = true;
        input.changed.notify_all();
    }
    const ClipEvent* lost = waitFor(ClipEvent::Kind::InputLost);
    ASSERT_TRUE(lost);
    EXPECT_NE(lost->text.find("went away"), std::string::npos);
    EXPECT_FALSE(recorder.running());
    const ClipEvent* finished = waitFor(ClipEvent::Kind::Finished);
    ASSERT_TRUE(finished); // what it had is kept
    // The clip holds the 1 s pre-roll plus the 0.5 s of hit fed before the loss.
    EXPECT_EQ(readClip(finished->path).frames, kRate + kRate / 2);
}

TEST_F(ClipRecorderTest, AnInputThatCannotBeOpenedIsReported) {
    input.refuseOpen = true;
    start();
    const ClipEvent* lost = waitFor(ClipEvent::Kind::InputLost);
    ASSERT_TRUE(lost);
    EXPECT_NE(lost->text.find("no input"), std::string::npos);
    recorder.hitBegan(kStartMs, "27.255"); // nothing listens now: dropped
    EXPECT_FALSE(recorder.running());
}

TEST_F(ClipRecorderTest, AFolderThatCannotBeMadeEndsTheClipWithAReason) {
    TempDir other;
    // A file at the store's path keeps the clip folder from being made.
    audio::ClipStore blocked{other.write("clips", "a file where the folder should be")};
    FeedSource::Shared quiet;
    ClipRecorder rec{blocked, std::make_unique<FeedSource>(quiet)};
    rec.start({"", 100, 100, 1 << 30});
    feed(quiet, kRate / 5);
    rec.hitBegan(kStartMs, "27.255");
    feed(quiet, kRate / 5);
    rec.hitEnded(kStartMs, kStartMs + 100, 3);
    feed(quiet, kRate / 5);
    endFeeding(quiet);
    // Stopping first means every event is in before takeEvents. The only event is WriteFailed,
    // with no Finished after it.
    rec.stop();
    const auto got = rec.takeEvents();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, ClipEvent::Kind::WriteFailed);
    EXPECT_NE(got[0].text.find("cannot be made"), std::string::npos) << got[0].text;
}

// A full disk, as a file size limit: the write fails part way, the clip ends there and stays readable.
TEST_F(ClipRecorderTest, AWriteThatFailsEndsTheClipCleanly) {
    // runInChild keeps the file size limit and the signal setting out of the test process. The
    // lambda returns "" on success, or the reason it failed.
    const std::string result = runInChild([this]() -> std::string {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{20'000, 20'000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "setrlimit failed";
        // No pre-roll and no hang, so the clip is only the hit.
        start(0, 0);
        recorder.hitBegan(kStartMs, "27.255");
        feed(input, kRate * 10); // far more than 20 kB of FLAC
        recorder.hitEnded(kStartMs, kStartMs + 10'000, 4);
        feed(input, kRate / 10);
        endFeeding(input);
        recorder.stop();
        std::string said;
        int failures = 0;
        std::filesystem::path clip;
        for (const auto& event : recorder.takeEvents()) {
            failures += event.kind == ClipEvent::Kind::WriteFailed;
            if (event.kind == ClipEvent::Kind::Finished)
                clip = event.path;
        }
        if (failures < 1)
            return "no write failure reported";
        if (clip.empty())
            return "the clip did not end";
        const Clip read = readClip(clip);
        // The clip must be readable, not empty, and shorter than the 10 s fed.
        if (read.frames <= 0 || read.frames >= kRate * 10)
            return "the clip's frames: " + std::to_string(read.frames);
        return "";
    });
    EXPECT_EQ(result, "");
}

} // namespace
} // namespace qlm::test
