/*
 * Checks how the bank of 100 memory slots moves between a settings file section, the Combo1 list
 * and controller state, and how the numbered presets store and recall codes. Loading fills the
 * list and BankFreq from keys 0 to 99, picking a list entry tunes it, and saving writes the list
 * back in list order. Presets live in the PRESETS section, where memo() arms the next press() to
 * store instead of recall.
 */
#include "support/ControllerFixture.h"

#include <fstream>

namespace qlm::test {
namespace {

class BankStoreTest : public ControllerFixture {
protected:
    void SetUp() override { openTable({{45, "27.255", ""}, {30, "27.405", ""}, {44, "27.235", ""}}); }
};

TEST_F(BankStoreTest, LoadFillsOneHundredEntriesCutsLongValuesAndClearsLockMarks) {
    // A lock mark and a BankFreq entry past slot 99 are seeded to show that a load clears them.
    c.state.BankLock[4] = "1";
    c.state.BankFreq[110] = "left over";
    loadBank({{0, "27.255"}, {7, "12345678901234567890"}, {99, "27.405"}, {100, "27.235"}});
    EXPECT_EQ(c.panel.Combo1.count(), 100);
    // A twenty-character value arrives cut to its first 19 characters.
    EXPECT_EQ(c.panel.Combo1.entries()[7], "1234567890123456789");
    EXPECT_EQ(c.state.BankFreq[99], "27.405");
    EXPECT_EQ(c.state.BankFreq[100], ""); // key 100 is never read
    EXPECT_EQ(c.state.BankFreq[110], "");
    EXPECT_EQ(c.state.BankLock[4], "");
    // Loading leaves nothing selected.
    EXPECT_EQ(c.panel.Combo1.selected(), -1);
}

TEST_F(BankStoreTest, PickingASlotTunesItWithoutMovingTheStepPosition) {
    loadBank({{3, "27.405"}});
    c.state.BankChannel = 9;
    c.panel.Combo1.select(3);
    EXPECT_EQ(c.panel.GroupChannel.get(), "3");
    EXPECT_EQ(board.tunedCode(), 30);
    // Picking a slot leaves BankChannel at the 9 set above.
    EXPECT_EQ(c.state.BankChannel, 9);
    // Picking the slot already picked tunes it again.
    typeFrequency("27.255");
    c.panel.Combo1.select(3);
    EXPECT_EQ(board.tunedCode(), 30);
}

TEST_F(BankStoreTest, SaveRewritesTheSectionInListOrderWithoutTuning) {
    loadBank({{0, "27.255"}, {1, "27.405"}});
    // With 101 entries the save writes keys 0 to 100, key 100 holding the empty entry pushed out
    // of slot 99.
    c.panel.Combo1.insert(1, "27.235");
    const auto writes = board.dataWrites();
    ASSERT_TRUE(c.bank.comboGROUPsave());
    // The save sends no data byte to the board, so it tunes nothing.
    EXPECT_EQ(board.dataWrites(), writes);
    EXPECT_EQ(bankKey("BANK 1", 0), "27.255");
    EXPECT_EQ(bankKey("BANK 1", 1), "27.235");
    EXPECT_EQ(bankKey("BANK 1", 2), "27.405");
    EXPECT_EQ(bankKey("BANK 1", 100), "");
    EXPECT_EQ(bankKey("BANK 1", 101), "<none>");
    EXPECT_EQ(c.panel.GroupChannel.get(), "100");
    EXPECT_FALSE(c.bank.saving());
    // The next save of the reloaded bank drops key 100 again.
    c.bank.comboGROUP();
    c.bank.comboGROUPsave();
    EXPECT_EQ(bankKey("BANK 1", 100), "<none>");
}

TEST_F(BankStoreTest, UseBankHandsTheRetuneToTheCycleOnlyWhenItBecomesChecked) {
    c.panel.check1.set(true);
    // Checking the box raises the request; setting it true again with no change raises none, and
    // neither does unchecking.
    EXPECT_TRUE(c.requests.bankRetune());
    c.requests.clearBankRetune();
    c.panel.check1.set(true);
    EXPECT_FALSE(c.requests.bankRetune());
    c.panel.check1.set(false);
    EXPECT_FALSE(c.requests.bankRetune());
}

TEST_F(BankStoreTest, ASaveTheFileRefusesIsToldAndTheReloadShowsTheFile) {
    loadBank({{0, "27.255"}});
    // Make the settings folder's path unusable: the atomic write cannot create its temporary file.
    SettingsFile blocked(dir.write("not-a-folder", "x") / "QLM4.INI");
    // A second set of parts shares board, prompter and clock but reads and writes the blocked
    // file.
    ControllerParts other{board, blocked, prompter, clock};
    other.state.BankName = "BANK 1";
    other.bank.comboGROUP();
    other.panel.Combo1.remove(0);
    other.panel.Combo1.insert(0, "27.405");
    EXPECT_FALSE(other.bank.comboGROUPsave());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find("could not save BANK 1"), std::string::npos);
    other.bank.comboGROUP();
    // The reload finds nothing in the blocked file, so slot 0 is empty rather than holding the
    // 27.405 the failed save carried.
    EXPECT_EQ(other.panel.Combo1.entries()[0], "");
}

using PresetsTest = BankStoreTest;

TEST_F(PresetsTest, MemoStoresTheCurrentCodeThenRecallsIt) {
    typeFrequency("27.405");
    // memo() arms the next preset press to store, and the button caption shows that it is armed.
    c.presets.memo();
    EXPECT_EQ(c.panel.preMEMO.get(), "SET &MEMO");
    typeFrequency("27.255");
    c.presets.press(4);
    // The stored value is the current code in decimal, 45 for 27.255.
    EXPECT_EQ(settings.ReadSetting("PRESETS", "PRESET_4", "", 20), "45");
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_EQ(c.panel.preMEMO.get(), "&Memo");
    EXPECT_FALSE(c.presets.memoArmed());
    EXPECT_EQ(c.state.PresetShown, 4);

    typeFrequency("27.405");
    c.presets.press(4);
    EXPECT_EQ(c.panel.Text1.get(), "27.255");
    // Recalling does not beep: the count is still the single beep from storing.
    EXPECT_EQ(prompter.beeps, 1);
}

TEST_F(PresetsTest, MemoTwiceDisarmsWithoutStoring) {
    c.presets.memo();
    c.presets.memo();
    EXPECT_EQ(c.panel.preMEMO.get(), "&MEMO");
    // The disarmed press recalls instead, and PRESET_2, never written, stays absent.
    c.presets.press(2);
    EXPECT_EQ(settings.ReadSetting("PRESETS", "PRESET_2", "<none>", 20), "<none>");
}

TEST_F(PresetsTest, RecallReadsTheValueAsANumber) {
    struct Case {
        const char* stored;
        const char* tuned;
    };
    // A value that is no number recalls code 0; no record has code 0 here, so the current record stays.
    for (const Case& k :
         {Case{" 30", "27.405"}, Case{"44.5", "27.235"}, Case{"45abc", "27.255"}, Case{"", "27.255"}}) {
        settings.WriteSetting("PRESETS", "PRESET_7", k.stored);
        c.presets.press(7);
        EXPECT_EQ(c.panel.Text1.get(), k.tuned) << k.stored;
        EXPECT_EQ(c.state.PresetShown, 7);
    }
}

TEST_F(PresetsTest, AStoredValueOutsideSixteenBitsTunesNothingAndSaysSo) {
    typeFrequency("27.405");
    // 99999 is above 65535, the largest 16-bit value, so the press fails, code 30 stays tuned and
    // PresetShown stays 0.
    settings.WriteSetting("PRESETS", "PRESET_1", "99999");
    EXPECT_FALSE(c.presets.press(1));
    EXPECT_EQ(c.state.CurCode, 30);
    EXPECT_EQ(c.state.PresetShown, 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
}

} // namespace
} // namespace qlm::test
