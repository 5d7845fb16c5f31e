/*
 * Tests SendCode and what surrounds it: turning the ASCII field text into a code and latching its
 * low byte, refusing codes that 16 bits cannot hold, the channel number taken from the band plan,
 * the scan wait read from the fake clock, the state before any table is open, and the LPT2 port
 * base.
 */
#include "support/ControllerFixture.h"

namespace qlm::test {
namespace {

using Tuning = ControllerFixture;

// Record 1 is 26.965 with code 74, which is what SendCode tunes while the cursor stays on the
// first record.
const std::vector<Row> kFive = {{74, "26.965", "CB CH 1"},
                                {45, "27.255", "CB CH 23"},
                                {44, "27.235", "CB CH 24"},
                                {30, "27.405", "CB CH 40"},
                                {59, "27.115", "CB CH 13"}};

TEST_F(Tuning, SendCodeWritesTheLowByteAndShowsTheRecord) {
    openTable(kFive);
    struct Case {
        const char* decimal;
        std::int16_t curCode;
        std::uint8_t onPort;
    };
    // 300 stays 300 and latches its low byte, 300 - 256 = 44; -5 gives 251 and 256 gives 0. 2.5
    // becomes 2 and 3.5 becomes 4, so halves go to the even neighbour. An empty field gives 0, and
    // trailing letters are dropped.
    for (const Case& k : {Case{"300", 300, 44}, Case{"-5", -5, 251}, Case{"256", 256, 0}, Case{"2.5", 2, 2},
                          Case{"3.5", 4, 4}, Case{"", 0, 0}, Case{"12abc", 12, 12}}) {
        c.table.editASCII(k.decimal);
        // PresetShown is set before every send to show that each SendCode clears it.
        c.state.PresetShown = 3;
        ASSERT_TRUE(c.tuner.SendCode());
        EXPECT_EQ(c.state.CurCode, k.curCode) << k.decimal;
        EXPECT_EQ(board.latched(kLpt1Data), k.onPort) << k.decimal;
        EXPECT_EQ(c.state.PresetShown, 0);
    }
    // The edits changed only the code, so the fields still show record 1.
    EXPECT_EQ(c.panel.Text1.get(), "26.965");
    EXPECT_EQ(c.panel.Text2.get(), "1");
    EXPECT_EQ(c.panel.Text3.get(), "CB CH 1");
    EXPECT_EQ(c.panel.Caption.get(), "QLM - 26.965");
}

TEST_F(Tuning, ACodeSixteenBitsCannotHoldIsRefusedAndNothingIsSent) {
    openTable(kFive);
    // The first send puts code 74 into CurCode and sets the baseline count of data writes.
    c.tuner.SendCode();
    const auto writes = board.dataWrites();
    c.table.editASCII("70000");
    EXPECT_FALSE(c.tuner.SendCode());
    EXPECT_EQ(board.dataWrites(), writes);
    EXPECT_EQ(c.state.CurCode, 74);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find("70000"), std::string::npos);
    EXPECT_EQ(c.table.textASCII(), "70000"); // the edit is still there to be mended
}

TEST_F(Tuning, ChannelFieldFollowsTheBandPlanAndTheBankListOnlyShowsTheTag) {
    // By frequency, 27.255, 27.235 and 27.245 are channels 23, 24 and 25 even though the ids are
    // empty; 26.995 and 27.455 get no channel.
    openTable(
        {{45, "27.255", ""}, {44, "27.235", ""}, {43, "27.245", ""}, {70, "26.995", ""}, {1, "27.455", ""}});
    // The list holds one other tag and stays selected on it, because tuning changes only its edit
    // text.
    c.panel.Combo1.append("27.555");
    c.panel.Combo1.select(0);
    const std::pair<const char*, const char*> cases[] = {
        {"27.255", "23"}, {"27.235", "24"}, {"27.245", "25"}, {"26.995", ""}, {"27.455", ""}};
    for (const auto& [tag, channel] : cases) {
        typeFrequency(tag);
        EXPECT_EQ(c.panel.Text2.get(), channel) << tag;
        EXPECT_EQ(c.panel.Caption.get(), std::string("QLM - ") + tag);
        EXPECT_EQ(c.panel.Combo1.editText(), tag);
    }
    EXPECT_EQ(c.panel.Combo1.selected(), 0);
}

TEST_F(Tuning, TheScanTimeIsReadAtEveryTuneAndHeldOnAMonotonicClock) {
    openTable(kFive);
    for (int s : {1, 50, 1000}) {
        c.panel.HScroll1.set(s);
        const double before = clock.time;
        c.tuner.SendCode();
        const double waited = clock.time - before;
        // Each tune waits at least s × 0.0002 on the clock and overshoots by at most three clock
        // steps: s = 50 allows 0.01 to 0.0103.
        EXPECT_GE(waited, s * 0.0002) << s;
        EXPECT_LE(waited, s * 0.0002 + 3 * clock.step) << s;
    }
}

TEST_F(Tuning, BeforeAnyTableIsOpenCodeZeroGoesOutAndTheFieldsEmpty) {
    // The 99 latched beforehand shows that the 0 seen afterwards was written by SendCode.
    board.write(kLpt1Data, 99);
    c.tuner.SendCode();
    EXPECT_EQ(board.latched(kLpt1Data), 0);
    EXPECT_EQ(c.panel.Text1.get(), "");
    EXPECT_EQ(c.panel.Text2.get(), "");
    EXPECT_EQ(c.panel.Text3.get(), "");
    EXPECT_EQ(c.panel.Caption.get(), "QLM - ");
}

TEST_F(Tuning, LptTwoTakesTheCodesWhileTheStatusStaysAt890) {
    openTable(kFive);
    c.state.PortBase = kLpt2Data;
    typeFrequency("27.405");
    EXPECT_EQ(board.latched(kLpt2Data), 30);
    EXPECT_EQ(board.latched(kLpt1Data), 0);
    // Poll counts taken before and after one PollStatus show that the status register is read once
    // while the data base is set to LPT2.
    const auto polls = board.statusPolls();
    c.port.PollStatus();
    EXPECT_EQ(board.statusPolls(), polls + 1);
}

} // namespace
} // namespace qlm::test
