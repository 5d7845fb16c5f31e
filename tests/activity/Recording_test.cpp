/*
 * Runs Recording against the simulated controller. Each tick moves the fake wall clock on by 10 ms
 * and runs one scan cycle, and a carrier on the board holds the scan on a code. Hits come out both
 * through the recorder's onWritten hook and as rows in the activity log. Also covers how
 * ControllerTuned names the source and mode, shutdown with a hit on air, a locked or foreign log
 * file, and the hold-off taken from settings.
 */
#include "activity/Recording.h"
#include "support/ControllerFixture.h"
#include "support/ExclusiveLock.h"

namespace qlm::test {
namespace {

using activity::ActivityLog;
using activity::Hit;
using activity::ScanMode;

struct FakeWallClock final : activity::WallClock {
    std::int64_t ms = 1'000'000;
    std::int64_t nowMs() override { return ms; }
};

class RecordingTest : public ControllerFixture {
protected:
    FakeWallClock wall;
    activity::Recording recording{controller, prompter, settings, &wall};
    std::vector<Hit> written;

    void SetUp() override {
        openTemplate();
        // The hook is set before start so that every written hit is captured.
        recording.recorder().onWritten = [this](const Hit& hit) { written.push_back(hit); };
        ASSERT_TRUE(recording.start(dir.file("activity.db")));
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            wall.ms += 10;
            c.cycle.tick();
        }
    }
    // Tunes the record just before the one with this code, so that a scan steps onto it next.
    void standBefore(std::int16_t code) {
        // Finds the record with the code, steps back one, sends that code and ticks once so the
        // tuning takes effect.
        c.table.FindFirstByCode(code);
        c.table.MovePrevious();
        c.tuner.SendCode();
        c.cycle.tick();
    }
};

TEST_F(RecordingTest, AScanHoldsOnASignalAndTheHitIsLogged) {
    board.setCarrier(45, true);
    standBefore(45);
    c.scanner.scanButton();
    ticks(1); // steps onto code 45
    ASSERT_EQ(c.state.CurCode, 45);
    // The expected start is the clock of the next tick, not of the tick that stepped onto 45.
    const auto start = wall.ms + 10;
    ticks(20); // held by the signal
    EXPECT_EQ(c.state.CurCode, 45);
    EXPECT_TRUE(written.empty()); // written when it ends
    board.setCarrier(45, false);
    ticks(1); // the signal is gone: the scan moves on
    // The end is the time of the tick in which the signal was first missing. The hit reaches the
    // hook one tick later.
    const auto end = wall.ms;
    ticks(1);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].startMs, start);
    EXPECT_EQ(written[0].endMs, end);
    EXPECT_EQ(written[0].code, 45);
    EXPECT_EQ(written[0].tag, "27.255");
    EXPECT_EQ(written[0].channel, "23");
    EXPECT_EQ(written[0].source, "QLM4.mdb");
    EXPECT_EQ(written[0].mode, ScanMode::Scan);
    const auto rows = recording.log().newest(ActivityLog::kAll, {}, 10);
    ASSERT_EQ(rows.size(), 1u);
    // The log row carries the same id as the hit passed to the hook.
    EXPECT_EQ(rows[0].hit.id, written[0].id);
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(RecordingTest, TheSourceAndModeOfWhatTuned) {
    struct Case {
        std::int16_t presetShown;
        bool bank;
        ScanMode switchedOn; // by its button
        const char* source;
        ScanMode mode;
    };
    // Read across the cases: preset 10 gives PRIORITY, and preset 3 gives MEMO 3 even with the
    // bank box checked. The bank box alone gives the bank name and slot; otherwise the table
    // file's name is used. The mode follows the button pressed.
    const Case cases[] = {
        {0, false, ScanMode::None, "QLM4.mdb", ScanMode::None},
        {0, false, ScanMode::Scan, "QLM4.mdb", ScanMode::Scan},
        {0, true, ScanMode::Seek, "BANK 2 slot 7", ScanMode::Seek},
        {3, true, ScanMode::MemoScan, "MEMO 3", ScanMode::MemoScan},
        {10, false, ScanMode::Scan, "PRIORITY", ScanMode::Scan},
    };
    // describe reads the controller's state at each call, so changing that state between calls is
    // enough for each case.
    activity::ControllerTuned tuned(controller);
    for (const Case& k : cases) {
        c.scanner.allModesOff();
        if (k.switchedOn == ScanMode::Scan)
            c.scanner.scanButton();
        else if (k.switchedOn == ScanMode::Seek)
            c.scanner.seekButton();
        else if (k.switchedOn == ScanMode::MemoScan)
            c.scanner.memoScanButton();
        // Seek's first step may move the bank slot; the case sets what it describes afterwards.
        c.state.BankName = "BANK 2";
        c.state.BankChannel = 7;
        c.state.PresetShown = k.presetShown;
        c.panel.check1.set(k.bank);
        Hit hit;
        tuned.describe(hit);
        EXPECT_EQ(hit.source, k.source);
        EXPECT_EQ(hit.mode, k.mode) << k.source;
    }
}

TEST_F(RecordingTest, ShutDownWritesTheHitOnAir) {
    // The carrier is put on the low byte of the code already sent, so a hit begins without any
    // scanning.
    board.setCarrier(c.port.lastCode() & 0xff, true);
    ticks(5);
    EXPECT_TRUE(written.empty());
    recording.shutDown();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(recording.log().newest(ActivityLog::kAll, {}, 10).size(), 1u);
}

TEST_F(RecordingTest, ALockedLogSwitchesRecordingOffAndTheScanGoesOn) {
    // The database is held under another exclusive lock for the whole test, so the log cannot be
    // written.
    ExclusiveLock other(dir.file("activity.db"));
    // Each of the three rounds would make a hit; the check afterwards is that only one message was
    // shown.
    for (int round = 0; round < 3; ++round) {
        board.setCarrier(45, true);
        standBefore(45);
        c.scanner.scanButton();
        ticks(5);
        board.setCarrier(45, false);
        ticks(3);
        c.scanner.scanButton();
    }
    ASSERT_EQ(prompter.texts().size(), 1u);
    EXPECT_NE(prompter.texts()[0].find("locked"), std::string::npos) << prompter.texts()[0];
    EXPECT_FALSE(recording.recorder().recording());
    // Tuning goes on: the last round still scanned past the channel.
    EXPECT_NE(c.state.CurCode, 45);
}

TEST_F(RecordingTest, ALogThatCannotBeOpenedIsToldOnceAndNothingIsRecorded) {
    activity::Recording other{controller, prompter, settings, &wall};
    // The file is text long enough to be read but is not a database. start must fail and say once
    // that the file was left alone.
    const auto path = dir.write("foreign.db", "no database here, only text that is long enough to be read");
    EXPECT_FALSE(other.start(path));
    ASSERT_EQ(prompter.texts().size(), 1u);
    EXPECT_NE(prompter.texts()[0].find("left as it is"), std::string::npos);
    EXPECT_FALSE(other.recorder().recording());
}

TEST_F(RecordingTest, TheHoldOffComesFromTheSettings) {
    // A number is used as given. Text that does not parse falls back to the default hold-off.
    settings.WriteSetting("ACTIVITY", "HOLD_OFF_MS", "1500");
    activity::Recording other{controller, prompter, settings, &wall};
    EXPECT_EQ(other.recorder().holdOffMs(), 1500);
    settings.WriteSetting("ACTIVITY", "HOLD_OFF_MS", "soon");
    activity::Recording fallback{controller, prompter, settings, &wall};
    EXPECT_EQ(fallback.recorder().holdOffMs(), activity::HitRecorder::kDefaultHoldOffMs);
}

} // namespace
} // namespace qlm::test
