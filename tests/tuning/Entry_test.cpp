/*
 * Tests the frequency-entry actions on a five-record CB table: typing a tag, typing a channel
 * number, stepping through the table and through a bank, and how each action reports what it
 * cannot tune. Each test starts from the table opened in SetUp, with the cursor on its first
 * record. The checks look at the panel fields, the prompter's boxes and beeps, and the board's
 * data writes.
 */
#include "support/ControllerFixture.h"

namespace qlm::test {
namespace {

class EntryTest : public ControllerFixture {
protected:
    void SetUp() override {
        // Records are in the order channel 1, 23, 24, 19, 40, so table steps can be seen to follow
        // record position and not channel number.
        openTable({{74, "26.965", "CB CH 1"},
                   {45, "27.255", "CB CH 23"},
                   {44, "27.235", "CB CH 24"},
                   {55, "27.185", "CB CH 19"},
                   {30, "27.405", "CB CH 40"}});
    }
};

TEST_F(EntryTest, AFrequencyTagTunesItsRecordAndAnUnknownOneGivesWayToThePreviousTag) {
    typeFrequency("27.405");
    EXPECT_EQ(c.panel.Text2.get(), "40");
    EXPECT_EQ(c.panel.Caption.get(), "QLM - 27.405");
    EXPECT_EQ(board.tunedCode(), 30);

    typeFrequency("27.999");
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(c.panel.Text1.get(), "27.405");
    EXPECT_EQ(board.dataWrites(), 2u);
}

TEST_F(EntryTest, AnEmptyFrequencyFieldShowsNoDataBehindTheMessageThenThePreviousTag) {
    typeFrequency("27.255");
    std::string behindTheBox;
    // onMessage runs while the box is open, so it catches Text1 at that moment; after the box
    // closes, the field is back at the tag tuned before.
    prompter.onMessage = [&](const std::string&) { behindTheBox = c.panel.Text1.get(); };
    typeFrequency("");
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Invalid Frequency or Channel has no Data"});
    EXPECT_EQ(behindTheBox, "No DATA");
    EXPECT_EQ(c.panel.Text1.get(), "27.255");
}

TEST_F(EntryTest, ChannelNumbers) {
    struct Case {
        const char* typed;
        const char* fieldAfter;
        const char* tuned; // nullptr: "Not Listed in Database" and the current record again
    };
    // Three-digit entries keep their last two digits, as 119 gives 19 and 140 gives 40. The
    // entries 41, 07, 7.5, 0 and an empty field match no record and bring the message, with record
    // 1 shown again.
    const Case cases[] = {{"23", "23", "27.255"}, {"24", "24", "27.235"}, {"119", "19", "27.185"},
                          {"41", "41", nullptr},  {"07", "07", nullptr},  {"7.5", "7.5", nullptr},
                          {"0", "0", nullptr},    {"", "", nullptr},      {"140", "40", "27.405"}};
    for (const Case& k : cases) {
        // Each case starts from record 1 with the prompter cleared, so a refused entry must leave
        // 26.965 and channel 1 in the fields.
        typeFrequency("26.965");
        prompter.forget();
        c.panel.Text2.set(k.typed);
        c.entry.CBchannel();
        if (k.tuned) {
            EXPECT_TRUE(prompter.shown.empty()) << k.typed;
            EXPECT_EQ(c.panel.Text1.get(), k.tuned) << k.typed;
        } else {
            EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Not Listed in Database"}) << k.typed;
            EXPECT_EQ(c.panel.Text1.get(), "26.965") << k.typed;
            EXPECT_EQ(c.panel.Text2.get(), "1") << k.typed; // the current record shown again
        }
    }
}

TEST_F(EntryTest, TableSteppingWrapsWithOneBeep) {
    // Up from the last record (27.405) wraps to the first with one beep, down from the first wraps
    // back to the last with a second beep, and a further down reaches record 4, 27.185, with no
    // beep.
    c.table.MoveLast();
    c.entry.tuneUp();
    EXPECT_EQ(c.panel.Text1.get(), "26.965");
    EXPECT_EQ(prompter.beeps, 1);
    c.entry.tuneDown();
    EXPECT_EQ(c.panel.Text1.get(), "27.405");
    EXPECT_EQ(prompter.beeps, 2);
    c.entry.tuneDown();
    EXPECT_EQ(c.panel.Text1.get(), "27.185");
    EXPECT_EQ(prompter.beeps, 2);
}

TEST_F(EntryTest, AfterTuningAPresetTheNextTuneClearsTheMark) {
    settings.WriteSetting("PRESETS", "PRESET_3", "45");
    c.presets.press(3);
    EXPECT_EQ(c.state.PresetShown, 3);
    // Any later tune, here a table step, sets PresetShown back to 0.
    c.entry.tuneUp();
    EXPECT_EQ(c.state.PresetShown, 0);
}

TEST_F(EntryTest, BankSteppingWrapsDifferentlyUpAndDown) {
    // Only slots 0 and 5 are filled; with check1 set, steps go through the bank, so up from 5
    // wraps to 0 and down from 0 wraps back to 5.
    loadBank({{0, "27.255"}, {5, "27.405"}});
    c.panel.check1.set(true);
    c.state.BankChannel = 5;
    c.entry.tuneUp();
    EXPECT_EQ(c.state.BankChannel, 0);
    EXPECT_EQ(c.panel.GroupChannel.get(), "0");
    EXPECT_EQ(c.panel.Text1.get(), "27.255");
    c.entry.tuneDown();
    EXPECT_EQ(c.state.BankChannel, 5);
    EXPECT_EQ(c.panel.GroupChannel.get(), "5");
    EXPECT_EQ(c.panel.Text1.get(), "27.405");

    // Tune up's first step from 128 goes to 1, not 0.
    c.state.BankChannel = 128;
    // From 128 the first try is slot 1; slots 1 to 4 are empty, so the step lands on 5.
    c.entry.tuneUp();
    EXPECT_EQ(c.state.BankChannel, 5);
}

TEST_F(EntryTest, AnEmptyBankEndsBankModeWithItsMessages) {
    typeFrequency("27.235");
    loadBank({});
    // Both directions give the same two boxes and turn bank mode off, but up leaves GroupChannel
    // at 0 and down leaves it at 128, while Text1 keeps the tag typed before.
    for (bool up : {true, false}) {
        c.panel.check1.set(true);
        prompter.forget();
        up ? c.entry.tuneUp() : c.entry.tuneDown();
        EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"BANK HAS NO FREQUENCIES",
                                                              "Invalid Frequency or Channel has no Data"}));
        EXPECT_FALSE(c.panel.check1.checked());
        EXPECT_EQ(c.panel.GroupChannel.get(), up ? "0" : "128");
        EXPECT_EQ(c.panel.Text1.get(), "27.235");
    }
}

TEST_F(EntryTest, StepsOnAnEmptyTableAreRefusedPlainly) {
    // The empty table replaces the one from SetUp; the data writes counted after opening it must
    // stay unchanged, and each refused step shows its own box.
    openTable({}, "empty.mdb");
    const auto writes = board.dataWrites();
    c.entry.tuneUp();
    c.entry.tuneDown();
    EXPECT_EQ(board.dataWrites(), writes);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>(2, "The frequency table has no records to step through."));
}

} // namespace
} // namespace qlm::test
