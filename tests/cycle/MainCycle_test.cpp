/*
 * Drives the controller's main cycle through the shared fixture. The fixture supplies a simulated
 * board, a prompter that records messages and gives scripted answers, and a five-record table
 * opened before each test. Each test sets panel or state fields, calls tick, and checks what was
 * shown, tuned or written to the board. The cases cover the first tick opening the database and
 * tuning the stored code, recovery from an invalid database or a missing board, keypad entries,
 * bank mode and lockouts, status fields, refusal of nested ticks, and the port traffic of an idle
 * tick.
 */
#include "support/ControllerFixture.h"

namespace qlm::test {
namespace {

// Each row is a code, a frequency tag and a label; code 14 has an empty label.
const std::vector<Row> kRecords = {{74, "26.965", "CB CH 1"},
                                   {45, "27.255", "CB CH 23"},
                                   {14, "27.565", ""},
                                   {30, "27.405", "CB CH 40"},
                                   {55, "27.185", "CB CH 19"}};

class MainCycleTest : public ControllerFixture {
protected:
    void SetUp() override { openTable(kRecords); }
};

// Text1 holding "QLM" marks the first tick, which opens the table and shows the record for the
// restored CurCode. A second tick then writes nothing to the board.
TEST_F(MainCycleTest, TheFirstTickOpensTheTableAndTunesTheRestoredCode) {
    c.panel.Text1.set("QLM");
    c.state.CurCode = 14;
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text1.get(), "27.565");
    EXPECT_EQ(board.tunedCode(), 14);
    const auto writes = board.dataWrites();
    c.cycle.tick();
    EXPECT_EQ(board.dataWrites(), writes);

    // A code no record holds: the first record, where the open left the cursor.
    c.panel.Text1.set("QLM");
    // No record has code 99, so the first record's tag stays shown.
    c.state.CurCode = 99;
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text1.get(), "26.965");
}

// The junk file fails first. The prompter then returns a missing file, which also fails, and then
// the good one. Each failure shows its reason followed by the not-valid notice naming that path,
// and only the good file ends up in CD1FileName.
TEST_F(MainCycleTest, AnInvalidDatabaseAtTheFirstTickAsksForAnotherUntilOneOpens) {
    const std::string good = c.panel.CD1FileName.get();
    const std::string junk = dir.write("junk.mdb", "not a database").string();
    c.panel.CD1FileName.set(junk);
    c.panel.Text1.set("QLM");
    prompter.files = {dir.file("missing.mdb").string(), good};
    c.cycle.tick();
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{
                  "Not a valid QLM Database file!\n\nIt is not a database file.",
                  junk + " is not a valid QLM Structured .MDB file.  QLM Requires a Valid File "
                         "for defining Frequency Definitions. ",
                  "Not a valid QLM Database file!\n\nThe file does not exist.",
                  dir.file("missing.mdb").string() +
                      " is not a valid QLM Structured .MDB file.  QLM Requires a Valid File "
                      "for defining Frequency Definitions. "}));
    ASSERT_EQ(prompter.dialogs.size(), 2u);
    EXPECT_EQ(prompter.dialogs[0].filter, "Access Database File (*.mdb)|*.mdb");
    EXPECT_EQ(prompter.dialogs[0].defaultExtension, "mdb");
    EXPECT_EQ(c.panel.CD1FileName.get(), good);
    EXPECT_EQ(c.panel.Text1.get(), "26.965");
}

// Cancel in the file dialog after a failure brings the quit offer instead of reopening the junk
// file. The program end is then requested, nothing reaches the board, no settings file is created,
// and later ticks return false.
TEST_F(MainCycleTest, QuittingAfterAnInvalidDatabaseAtTheFirstTickTunesAndWritesNothing) {
    const std::string junk = dir.write("junk.mdb", "not a database").string();
    c.panel.CD1FileName.set(junk);
    c.panel.Text1.set("QLM");
    const auto writes = board.dataWrites();
    prompter.files = {std::nullopt};
    c.cycle.tick();
    EXPECT_EQ(prompter.dialogs.size(), 1u); // the Cancel did not open the failed file again
    EXPECT_EQ(prompter.texts().back(), Database::quitOffer(junk));
    EXPECT_TRUE(c.programEnd.requested());
    EXPECT_EQ(board.dataWrites(), writes);
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
    EXPECT_FALSE(c.cycle.tick());
}

// With the board unplugged, each tick shows the Retry/Cancel prompt and goes no further, so the
// pending keypad entry "9" survives all five ticks. Once the board is back, one tick consumes the
// entry with no prompt.
TEST_F(MainCycleTest, AMissingBoardIsAskedAboutOnEveryTickUntilItIsBack) {
    board.setUnplugged(true);
    c.requests.tuneEntry("9");
    prompter.answers.assign(5, Answer::Retry);
    for (int i = 0; i < 5; ++i)
        c.cycle.tick();
    EXPECT_EQ(prompter.shown.size(), 5u);
    EXPECT_EQ(prompter.shown[0].text, "QLM Can not find Hardware!");
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::RetryCancel);
    EXPECT_EQ(c.requests.entry(), "9"); // the rest of those ticks was skipped
    board.setUnplugged(false);
    c.cycle.tick();
    EXPECT_EQ(prompter.shown.size(), 5u);
    EXPECT_EQ(c.requests.entry(), "");
}

// Cancel on the missing-board prompt requests the program end on the first tick; the next tick
// returns false and no settings file appears.
TEST_F(MainCycleTest, CancelOnTheMissingBoardEndsTheProgramAndWritesNothing) {
    board.setUnplugged(true);
    prompter.answers = {Answer::Cancel};
    c.cycle.tick();
    EXPECT_TRUE(c.programEnd.requested());
    EXPECT_FALSE(c.cycle.tick());
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
}

// Keypad "9" is taken as a channel number: it is shown in Text2, tuned by its tag, and it clears
// Use BANK. "27.405" is taken as a tag and tunes code 30.
TEST_F(MainCycleTest, AKeypadEntryIsAChannelOrATagAndEndsBankMode) {
    c.panel.check1.set(true);
    c.requests.clearBankRetune();
    c.requests.tuneEntry("9");
    openTemplate();
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text2.get(), "9");
    EXPECT_EQ(c.panel.Text1.get(), "27.065");
    EXPECT_FALSE(c.panel.check1.checked());
    EXPECT_EQ(c.requests.entry(), "");

    c.requests.tuneEntry("27.405");
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text1.get(), "27.405");
    EXPECT_EQ(board.tunedCode(), 30);
}

// Checking Use BANK makes the first tick retune the slot at BankChannel and clear the retune
// request. Text14 follows BankLock for that slot, where "1" reads LOCKED.
TEST_F(MainCycleTest, UseBankRetunesTheSlotAtTheStepPositionOnce) {
    loadBank({{5, "27.255"}});
    c.state.BankChannel = 5;
    c.panel.check1.set(true);
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text1.get(), "27.255");
    EXPECT_EQ(c.panel.GroupChannel.get(), "5");
    EXPECT_FALSE(c.requests.bankRetune());
    EXPECT_EQ(c.panel.Text9.get(), "BANK 1");
    EXPECT_EQ(c.panel.Text14.get(), "UN-LOCKED");
    c.state.BankLock[5] = "1";
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text14.get(), "LOCKED");
}

// Checking Use LOCKOUTS without Use BANK shows the message at once, and the next tick clears the
// box without a second message. With bank mode on but memo scan active, the next tick shows a
// different refusal and clears the box too.
TEST_F(MainCycleTest, LockoutsNeedBankModeAndNoMemoScan) {
    c.panel.check3.set(true);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "'Use BANK' must be selected to use Lockouts");
    EXPECT_EQ(prompter.shown[0].title, "QLM - Message");
    c.cycle.tick();
    EXPECT_FALSE(c.panel.check3.checked());
    EXPECT_EQ(prompter.shown.size(), 1u); // unchecking runs the handler again, quietly

    loadBank({{0, "27.255"}});
    c.panel.check1.set(true);
    c.panel.check3.set(true);
    c.scanner.memoScanButton();
    prompter.forget();
    c.cycle.tick();
    EXPECT_EQ(prompter.texts().front(), "Can not use Lockouts while 'MEMO-SCAN' is activated");
    EXPECT_FALSE(c.panel.check3.checked());
}

// Text9 shows the database path until a preset is pressed: preset 3 shows MEMO # 3 and preset 10
// shows PRIORITY. An empty BankName reads NOT LOADED. Split mode with the key down reads SPLIT
// TX/RX and ACTIVE.
TEST_F(MainCycleTest, StatusAndSourceFieldsFollowTheState) {
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text12.get(), "");
    EXPECT_EQ(c.panel.Text9.get(), c.panel.CD1FileName.get());
    EXPECT_EQ(c.panel.Text10.get(), "BANK 1");
    EXPECT_EQ(c.panel.Text14.get(), "");
    EXPECT_EQ(c.panel.SplitSTAT.get(), "DISABLED");

    settings.WriteSetting("PRESETS", "PRESET_3", "45");
    c.presets.press(3);
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text9.get(), "MEMO # 3");
    settings.WriteSetting("PRESETS", "PRESET_10", "30");
    c.presets.press(10);
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text9.get(), "PRIORITY");

    c.state.BankName.clear();
    c.panel.TransmitBTN.set("T X  ACTIVE");
    c.panel.OPTIONsplit2.set(true);
    board.setKeyed(true);
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text10.get(), "NOT LOADED");
    EXPECT_EQ(c.panel.Text12.get(), "SPLIT TX/RX");
    EXPECT_EQ(c.panel.SplitSTAT.get(), "ACTIVE");
}

// The message hook calls tick again while the outer tick is showing the not-listed message for
// entry "41". The nested call returns false and the outer call returns true.
TEST_F(MainCycleTest, ATickNeverStartsWhileAnotherIsInProgress) {
    std::vector<bool> nested;
    prompter.onMessage = [&](const std::string&) { nested.push_back(c.cycle.tick()); };
    c.requests.tuneEntry("41"); // "Not Listed in Database" opens inside the tick
    EXPECT_TRUE(c.cycle.tick());
    EXPECT_EQ(nested, std::vector<bool>{false});
    EXPECT_TRUE(c.cycle.tick());
}

// After a first tick, an idle tick makes only two accesses at the status address, the second
// carrying the idle status, and leaves the panel revision unchanged.
TEST_F(MainCycleTest, AnIdleTickOnlyPollsTheBoard) {
    c.cycle.tick();
    port.log.clear();
    const auto revision = c.panel.revision.value();
    c.cycle.tick();
    EXPECT_EQ(port.log,
              (std::vector<RecordingPort::Access>{{true, kStatusAddress, 0},
                                                  {false, kStatusAddress, SimulatedBoard::kIdleStatus}}));
    EXPECT_EQ(c.panel.revision.value(), revision);
}

} // namespace
} // namespace qlm::test
