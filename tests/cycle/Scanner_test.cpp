/*
 * Tests the scanner on a six-record table whose codes, 1 to 5 and 9, equal the last digit of their
 * tags, so each shown tag tells which code was tuned. Helpers run ticks while collecting the shown
 * tag, and switch to bank mode standing on a chosen slot. The cases cover table and bank scans
 * with wrap, holding on a carrier, seek with its beep, lockouts, the priority channel interleaved
 * with scans, memo scan over the presets, and an empty table ending the scan.
 */
#include "support/ControllerFixture.h"

namespace qlm::test {
namespace {

class ScannerTest : public ControllerFixture {
protected:
    void SetUp() override {
        openTable({{1, "27.001", ""},
                   {2, "27.002", ""},
                   {3, "27.003", ""},
                   {4, "27.004", ""},
                   {5, "27.005", ""},
                   {9, "27.009", ""}});
    }
    // Runs n ticks and returns what Text1 showed after each.
    std::vector<std::string> ticks(int n) {
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            c.cycle.tick();
            shown.push_back(c.panel.Text1.get());
        }
        return shown;
    }
    // Loads the slots, checks Use BANK and clears the retune request that checking leaves pending,
    // so the following ticks step from the given slot instead of retuning it first.
    void bankMode(const std::vector<std::pair<int, std::string>>& slots, int standingOn) {
        loadBank(slots);
        c.panel.check1.set(true);
        c.requests.clearBankRetune();
        c.state.BankChannel = static_cast<std::int16_t>(standingOn);
    }
};

// Starting on record 1, six ticks walk records 2 to 5 and wrap to 1 with no beep, while the button
// and Text12 show the scan. Pressing the button again turns it off.
TEST_F(ScannerTest, ATableScanWrapsWithoutABeep) {
    openTable({{1, "27.001", ""}, {2, "27.002", ""}, {3, "27.003", ""}, {4, "27.004", ""}, {5, "27.005", ""}},
              "five.mdb");
    c.tuner.SendCode();
    c.scanner.scanButton();
    EXPECT_EQ(c.panel.Command4.get(), "S&CAN ON");
    EXPECT_EQ(ticks(6),
              (std::vector<std::string>{"27.002", "27.003", "27.004", "27.005", "27.001", "27.002"}));
    EXPECT_EQ(prompter.beeps, 0);
    EXPECT_EQ(c.panel.Text12.get(), "SCAN");
    c.scanner.scanButton();
    EXPECT_EQ(c.panel.Command4.get(), "S&CAN");
}

// From slot 3 the filled slots come as 99, then wrap to 0, 3 and 99. With a single filled slot,
// each tick retunes it, so two ticks mean two board writes.
TEST_F(ScannerTest, ABankScanWalksTheFilledSlotsFromZero) {
    bankMode({{0, "27.001"}, {3, "27.003"}, {99, "27.009"}}, 3);
    c.scanner.scanButton();
    std::vector<std::string> slots;
    for (int i = 0; i < 4; ++i) {
        c.cycle.tick();
        slots.push_back(c.panel.GroupChannel.get());
    }
    EXPECT_EQ(slots, (std::vector<std::string>{"99", "0", "3", "99"}));

    settings.DeleteSettingsSection("BANK 1");
    bankMode({{7, "27.005"}}, 7);
    const auto writes = board.dataWrites();
    EXPECT_EQ(ticks(2), (std::vector<std::string>{"27.005", "27.005"}));
    EXPECT_EQ(board.dataWrites(), writes + 2);
}

// A carrier on code 2 holds the scan there across ticks. Once the carrier is gone and the key is
// down, the scan moves on, so transmitting does not hold it.
TEST_F(ScannerTest, ASignalHoldsTheScanAndTransmittingDoesNot) {
    c.tuner.SendCode();
    c.scanner.scanButton();
    board.setCarrier(2, true);
    EXPECT_EQ(ticks(3), (std::vector<std::string>{"27.002", "27.002", "27.002"}));
    board.setCarrier(2, false);
    board.setKeyed(true);
    EXPECT_EQ(ticks(2), (std::vector<std::string>{"27.003", "27.004"}));
}

// Seek from the last record wraps to record 1 with one beep. It then steps until code 3 shows a
// carrier and stops there, leaving seek mode and clearing Text12.
TEST_F(ScannerTest, SeekFromTheLastRecordWrapsWithABeepAndStopsOnTheFirstSignal) {
    c.table.MoveLast();
    c.tuner.SendCode();
    board.setCarrier(3, true);
    c.scanner.seekButton();
    EXPECT_EQ(c.panel.Text1.get(), "27.001");
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_EQ(c.panel.Command3.get(), "&SEEK ON");
    EXPECT_EQ(ticks(4), (std::vector<std::string>{"27.002", "27.003", "27.003", "27.003"}));
    EXPECT_NE(c.scanner.mode(), ScanMode::Seek);
    EXPECT_EQ(c.panel.Command3.get(), "&SEEK");
    EXPECT_EQ(c.panel.Text12.get(), "");
}

// lockButton locks slot 4 while standing on it, and slots 4 and 5 both have carriers. With Use
// LOCKOUTS the scan from slot 3 passes slot 4 and holds on slot 5; without it, slot 4 holds the
// scan.
TEST_F(ScannerTest, LockedSlotsArePassedOverOnlyWithUseLockouts) {
    board.setCarrier(4, true);
    board.setCarrier(5, true);
    bankMode({{3, "27.003"}, {4, "27.004"}, {5, "27.005"}, {6, "27.009"}}, 4);
    c.scanner.lockButton();
    c.state.BankChannel = 3;
    c.panel.check3.set(true);
    c.scanner.scanButton();
    EXPECT_EQ(ticks(4), (std::vector<std::string>{"27.004", "27.005", "27.005", "27.005"}));

    // Without Use LOCKOUTS the locked slot holds the scan.
    c.panel.check3.set(false);
    c.state.BankChannel = 3;
    typeFrequency("27.003");
    EXPECT_EQ(ticks(3), (std::vector<std::string>{"27.004", "27.004", "27.004"}));

    // A seek meeting a signal on a locked slot ends there and moves once more.
    c.scanner.scanButton();
    c.panel.check3.set(true);
    c.state.BankChannel = 3;
    typeFrequency("27.003");
    c.scanner.seekButton();
    EXPECT_EQ(c.panel.GroupChannel.get(), "4");
    EXPECT_EQ(ticks(2), (std::vector<std::string>{"27.005", "27.005"}));
    EXPECT_NE(c.scanner.mode(), ScanMode::Seek);
}

// Without bank mode, lockButton only shows the message and slot 0's lock text stays empty.
TEST_F(ScannerTest, LockButtonsNeedBankMode) {
    c.scanner.lockButton();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "'Use BANK' must be selected to use Lockouts");
    EXPECT_EQ(prompter.shown[0].title, "QLM - Message");
    EXPECT_EQ(c.state.BankLock[0], "");
}

// Preset 10 holds code 9 (27.009), which is not in the bank, so a P in the trace marks a priority
// visit. From slot 0, bank steps alternate with priority visits: 1, P, 2, P, 3, P, then the wrap
// to 0.
TEST_F(ScannerTest, PriorityAlternatesWithTheBankScan) {
    settings.WriteSetting("PRESETS", "PRESET_10", "9");
    bankMode({{0, "27.001"}, {1, "27.002"}, {2, "27.003"}, {3, "27.004"}}, 0);
    c.panel.check2.set(true);
    c.scanner.scanButton();
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        c.cycle.tick();
        // The tick after a visit shows where the visit came from before it steps on.
        if (i > 0 && seen.back() == "P") {
            EXPECT_EQ(c.panel.Text9.get(), "PRIORITY");
        }
        seen.push_back(c.panel.Text1.get() == "27.009" ? "P" : c.panel.GroupChannel.get());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "P", "2", "P", "3", "P", "0"}));
}

// In a table scan, each priority visit is followed by the record after the last one scanned, and
// PresetShown reads 10 afterwards.
TEST_F(ScannerTest, PriorityVisitsEveryOtherStepAndATableScanGoesOnWhereItWas) {
    settings.WriteSetting("PRESETS", "PRESET_10", "9");
    c.tuner.SendCode();
    c.panel.check2.set(true);
    c.scanner.scanButton();
    EXPECT_EQ(ticks(6),
              (std::vector<std::string>{"27.002", "27.009", "27.003", "27.009", "27.004", "27.009"}));
    EXPECT_EQ(c.state.PresetShown, 10);
}

// Presets 1 to 5 hold codes 1 to 5 and presets 6 to 10 hold code 9. Memo scan starts on index 2
// and wraps from 10 to 1. The visited index's font is marked and the one before it plain; at index
// 10 every font reads plain.
TEST_F(ScannerTest, MemoScanVisitsPresetsTwoToTenThenOneAndMarksTheirButtons) {
    for (int n = 1; n <= 10; ++n)
        settings.WriteSetting("PRESETS", "PRESET_" + std::to_string(n), std::to_string(n <= 5 ? n : 9));
    c.scanner.memoScanButton();
    EXPECT_EQ(c.panel.memoscan.get(), "MEMO SC&AN ON");
    std::vector<int> visited;
    for (int i = 0; i < 11; ++i) {
        c.cycle.tick();
        visited.push_back(c.state.MemoIndex);
        if (c.state.MemoIndex == 10) {
            for (const auto& font : c.panel.presetFont)
                EXPECT_EQ(font.get(), kPresetFontPlain);
        } else {
            EXPECT_EQ(c.panel.presetFont[static_cast<std::size_t>(c.state.MemoIndex)].get(),
                      kPresetFontMarked);
            EXPECT_EQ(c.panel.presetFont[static_cast<std::size_t>(c.state.MemoIndex - 1)].get(),
                      kPresetFontPlain);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text12.get(), "MEMO-SCAN");

    // SCAN ends memo scan and clears the marks.
    c.scanner.scanButton();
    EXPECT_EQ(c.panel.memoscan.get(), "MEMO SCAN");
    for (const auto& font : c.panel.presetFont)
        EXPECT_EQ(font.get(), kPresetFontPlain);
}

// With memo armed, the first memo-scan tick stores the tuned code 4 into preset 2, the first one
// visited, and disarms memo.
TEST_F(ScannerTest, MemoArmedDuringMemoScanStoresIntoTheFirstPresetVisited) {
    typeFrequency("27.004");
    c.presets.memo();
    c.scanner.memoScanButton();
    c.cycle.tick();
    EXPECT_EQ(settings.ReadSetting("PRESETS", "PRESET_2", "", 20), "4");
    EXPECT_FALSE(c.presets.memoArmed());
}

// An empty table ends the scan on the first tick with a single message.
TEST_F(ScannerTest, ScanningAnEmptyTableEndsTheScan) {
    openTable({}, "empty.mdb");
    c.scanner.scanButton();
    c.cycle.tick();
    EXPECT_NE(c.scanner.mode(), ScanMode::Scan);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"The frequency table has no records to scan."});
}

} // namespace
} // namespace qlm::test
