/*
 * Tests how HitRecorder turns a series of polls (a time, the tuned code and a status word) into
 * hits given to a sink. The Rig sets the fake clock and the tuned code before each polled() call,
 * because the recorder reads both through its interfaces rather than from the call. A table of
 * cases fixes where hits begin, end and merge, and when they are written. Separate tests cover
 * what is asked of the tuned source, shutdown, a failing sink and the onWritten callback.
 */
#include "activity/HitRecorder.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlm::test {
namespace {

using activity::Hit;
using activity::HitRecorder;
using activity::ScanMode;

struct FakeWallClock final : activity::WallClock {
    std::int64_t ms = 0;
    std::int64_t nowMs() override { return ms; }
};

struct FakeTuned final : activity::TunedSource {
    std::int16_t tuned = 0;
    int described = 0;
    std::int16_t code() const override { return tuned; }
    // describe is const, so its call counter is changed through const_cast. The counter lets a
    // test see how often the recorder asks for details.
    void describe(Hit& hit) const override {
        ++const_cast<FakeTuned*>(this)->described;
        hit.tag = "tag " + std::to_string(tuned);
        hit.source = "table.mdb";
        hit.mode = ScanMode::Scan;
    }
};

// broken makes every write fail, while attempts counts calls either way, so a test can see that
// the recorder stopped trying.
struct MemorySink final : activity::HitSink {
    std::vector<Hit> hits;
    bool broken = false;
    int attempts = 0;
    bool write(const Hit& hit) override {
        ++attempts;
        if (broken)
            return false;
        hits.push_back(hit);
        return true;
    }
    std::string error() const override { return "the disk is full"; }
};

struct Rig {
    FakeWallClock clock;
    FakeTuned tuned;
    MemorySink sink;
    ScriptedPrompter prompter;
    // 300 is the hold-off in ms that every case below is traced against.
    HitRecorder recorder{tuned, clock, sink, prompter, 300};

    // Clock and code are set before polled so the recorder sees them as current during the call.
    void poll(std::int64_t ms, std::int16_t code, std::int16_t status) {
        clock.ms = ms;
        tuned.tuned = code;
        recorder.polled(status);
    }
};

// Only 224 counts as a signal. The OnlyStatus224IsASignal case shows that 232, 226, 228, 0 and 255
// make no hit.
constexpr std::int16_t kSig = 224;
constexpr std::int16_t kIdle = 228;

struct Poll {
    std::int64_t ms;
    std::int16_t code;
    std::int16_t status;
};
struct Expected {
    std::int64_t startMs;
    std::int64_t endMs;
    std::int16_t code;
    std::size_t writtenAtPoll; // index of the poll after which the hit is in the sink
};
struct Case {
    const char* name;
    std::vector<Poll> polls;
    std::vector<Expected> hits;
};

class HitRecorderCases : public ::testing::TestWithParam<Case> {};

TEST_P(HitRecorderCases, HitsBeginEndAndMerge) {
    const Case& c = GetParam();
    Rig rig;
    // countAfter[k] is the number of hits in the sink after poll k.
    std::vector<std::size_t> countAfter;
    for (const Poll& p : c.polls) {
        rig.poll(p.ms, p.code, p.status);
        countAfter.push_back(rig.sink.hits.size());
    }
    ASSERT_EQ(rig.sink.hits.size(), c.hits.size());
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i));
        EXPECT_EQ(rig.sink.hits[i].startMs, c.hits[i].startMs);
        EXPECT_EQ(rig.sink.hits[i].endMs, c.hits[i].endMs);
        EXPECT_EQ(rig.sink.hits[i].code, c.hits[i].code);
        EXPECT_EQ(rig.sink.hits[i].tag, "tag " + std::to_string(c.hits[i].code));
        // Written when it ends, not before.
        const std::size_t at = c.hits[i].writtenAtPoll;
        // Hit i must be in the sink after poll at and not before it, so it was written exactly at
        // that poll.
        EXPECT_GT(countAfter[at], i);
        if (at > 0) {
            EXPECT_LE(countAfter[at - 1], i);
        }
    }
    EXPECT_TRUE(rig.prompter.shown.empty());
}

// Traced hold-off boundary: a drop from 10 to 310 (300 ms) continues the hit, while 10 to 311 (301
// ms) splits it. Likewise a hit that ended at 40 is still held at 340 and written at 341. A code
// change ends a hit at once, both under a signal (ended at 20, new hit from 20) and while holding
// (written at 17 without waiting). Status 232 ends a hit the way idle does.
INSTANTIATE_TEST_SUITE_P(
    Table, HitRecorderCases,
    ::testing::Values(
        Case{"OneSignalOneHit",
             {{0, 5, kIdle},
              {10, 5, kSig},
              {20, 5, kSig},
              {30, 5, kSig},
              {40, 5, kIdle},
              {340, 5, kIdle},
              {341, 5, kIdle}},
             {{10, 40, 5, 6}}},
        Case{"ADropShorterThanTheHoldOffContinuesTheHit",
             {{0, 5, kSig}, {10, 5, kIdle}, {310, 5, kSig}, {320, 5, kIdle}, {621, 5, kIdle}},
             {{0, 320, 5, 4}}},
        Case{"ADropLongerThanTheHoldOffMakesTwoHits",
             {{0, 5, kSig}, {10, 5, kIdle}, {311, 5, kSig}, {320, 5, kIdle}, {700, 5, kIdle}},
             {{0, 10, 5, 2}, {311, 320, 5, 4}}},
        Case{"AnotherCodeUnderASignalEndsTheHitAtOnce",
             {{0, 5, kSig}, {20, 6, kSig}, {30, 6, kIdle}, {400, 6, kIdle}},
             {{0, 20, 5, 1}, {20, 30, 6, 3}}},
        Case{"AScanThatMovesOnWritesWithoutWaiting",
             {{0, 5, kSig}, {6, 5, kIdle}, {17, 6, kIdle}},
             {{0, 6, 5, 2}}},
        Case{"TheSignalBackOnAnotherCodeWithinTheHoldOff",
             {{0, 5, kSig}, {10, 5, kIdle}, {50, 6, kSig}, {60, 6, kIdle}, {361, 6, kIdle}},
             {{0, 10, 5, 2}, {50, 60, 6, 4}}},
        Case{"OnlyStatus224IsASignal",
             {{0, 5, 232}, {10, 5, 226}, {20, 5, kIdle}, {30, 5, 0}, {40, 5, 255}},
             {}},
        Case{"TransmittingEndsAHit", {{0, 5, kSig}, {10, 5, 232}, {400, 5, 232}}, {{0, 10, 5, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HitRecorder, TheHitRecordsWhatWasTunedWhenItBegan) {
    Rig rig;
    rig.poll(100, 7, kSig);
    // The first signal poll starts the hit and asks describe once.
    EXPECT_EQ(rig.tuned.described, 1);
    rig.poll(101, 7, kSig);
    rig.poll(102, 7, kSig);
    EXPECT_EQ(rig.tuned.described, 1); // a signal going on asks nothing more than the code
    ASSERT_NE(rig.recorder.current(), nullptr);
    // Each signal poll moves the held hit's end to its own time.
    EXPECT_EQ(rig.recorder.current()->endMs, 102);
    // A different code ends the hit at once, without waiting for the hold-off.
    rig.poll(103, 8, kIdle);
    ASSERT_EQ(rig.sink.hits.size(), 1u);
    EXPECT_EQ(rig.sink.hits[0].source, "table.mdb");
    EXPECT_EQ(rig.sink.hits[0].mode, ScanMode::Scan);
}

TEST(HitRecorder, ShutDownWritesTheHitUnderWay) {
    // Shutting down with the signal still on ends the hit at the clock's time (60). While holding
    // after a drop, it keeps the time of the drop (50).
    for (bool holding : {false, true}) {
        Rig rig;
        rig.poll(0, 5, kSig);
        rig.poll(50, 5, holding ? kIdle : kSig);
        rig.clock.ms = 60;
        rig.recorder.shutDown();
        ASSERT_EQ(rig.sink.hits.size(), 1u);
        EXPECT_EQ(rig.sink.hits[0].endMs, holding ? 50 : 60);
        rig.recorder.shutDown();
        EXPECT_EQ(rig.sink.hits.size(), 1u); // nothing left to write
    }
}

TEST(HitRecorder, AFailedWriteTellsOnceAndRecordingStops) {
    Rig rig;
    rig.sink.broken = true;
    std::vector<Hit> told;
    rig.recorder.onWritten = [&](const Hit& hit) { told.push_back(hit); };
    // Each of the five hits is ended by a code change, but only the first reaches the sink.
    for (int i = 0; i < 5; ++i) {
        rig.poll(i * 1000, 5, kSig);
        rig.poll(i * 1000 + 10, 6, kIdle);
    }
    rig.recorder.shutDown();
    // The failure is shown once, with the sink's error text. Recording then stops, and onWritten
    // is never called for a hit that was not written.
    EXPECT_EQ(rig.sink.attempts, 1);
    ASSERT_EQ(rig.prompter.shown.size(), 1u);
    EXPECT_NE(rig.prompter.shown[0].text.find("recording is off"), std::string::npos);
    EXPECT_NE(rig.prompter.shown[0].text.find("the disk is full"), std::string::npos);
    EXPECT_FALSE(rig.recorder.recording());
    EXPECT_TRUE(told.empty());
}

TEST(HitRecorder, WrittenHitsAreAnnounced) {
    Rig rig;
    std::vector<std::int16_t> told;
    rig.recorder.onWritten = [&](const Hit& hit) { told.push_back(hit.code); };
    rig.poll(0, 5, kSig);
    rig.poll(10, 6, kSig);
    rig.poll(20, 7, kIdle);
    // Code 6 under a signal ends hit 5 and starts hit 6. The idle poll on code 7 then ends hit 6
    // at once.
    EXPECT_EQ(told, (std::vector<std::int16_t>{5, 6}));
}

} // namespace
} // namespace qlm::test
