/*
 * Tests ChannelMenu, which runs channel imports and exports for the window through the controller
 * of ControllerFixture. Each request names a target (table or bank), a bank number, whether to
 * append, and a file. Each outcome is shown as one box through the fixture's prompter. The tests
 * check how an import deals with the open table's cursor and its unsaved edit, and with the bank
 * loaded in the panel. Long lists of refused rows are cut short in the box and kept whole in its
 * details.
 */
#include "channels/ChannelMenu.h"
#include "support/ControllerFixture.h"

#include <fstream>
#include <sstream>

namespace qlm {
namespace {

using test::Row;

class ChannelMenuTest : public test::ControllerFixture {
protected:
    ChannelMenu menu{controller};

    // Gives an empty string when no box has been shown yet, so a check can run before any message.
    std::string lastMessage() const {
        return prompter.shown.empty() ? std::string() : prompter.shown.back().text;
    }
};

// The cursor is on the second record with an unsaved channel name. A successful import must save
// that edit first, so the stored row reads "edited". It then reopens the table on the first
// record, now counting 3.
TEST_F(ChannelMenuTest, TableImportStoresThePendingEditFirstAndShowsTheTableAnew) {
    const std::string table = openTable({{74, "26.965", "CB CH 1"}, {30, "27.405", "CB CH 40"}});
    ASSERT_TRUE(c.table.MoveNext());
    c.table.editCHNL("edited");
    const std::string file =
        dir.write("more.csv", "ASCII,FREQ,CHANNEL ID,LOCK_OUT\r\n45,27.255,CB CH 23,1\r\n").string();

    ASSERT_TRUE(menu.importChannels({ChannelRequest::Target::Table, 1, true, file}));
    EXPECT_EQ(lastMessage(), "Imported 1 record into table.mdb after the 2 it held.");
    EXPECT_EQ(test::tableRows(table), (std::vector<std::string>{"74|26.965|CB CH 1|0", "30|27.405|edited|0",
                                                                "45|27.255|CB CH 23|1"}));
    EXPECT_EQ(c.table.recordCount(), 3u);
    EXPECT_EQ(c.table.TextFREQ(), "26.965") << "open again, on the first record";
    EXPECT_FALSE(c.database.lastOpenFailed());
}

// A refused import writes nothing, including the pending edit: the cursor stays on 27.405 showing
// "typing", while the stored row still reads "CB CH 40".
TEST_F(ChannelMenuTest, RefusedTableImportLeavesTheCursorAndItsEditAlone) {
    const std::string table = openTable({{74, "26.965", "CB CH 1"}, {30, "27.405", "CB CH 40"}});
    ASSERT_TRUE(c.table.MoveNext());
    c.table.editCHNL("typing");
    const std::string file = dir.write("bad.csv", "ASCII,FREQ\n1,27.000\nlots,27.010\n").string();

    EXPECT_FALSE(menu.importChannels({ChannelRequest::Target::Table, 1, false, file}));
    EXPECT_EQ(lastMessage(),
              "Nothing was imported into table.mdb: 1 row of " + file +
                  " is rejected:\nline 3: ASCII \"lots\" is not a whole number from -32768 to 32767.");
    EXPECT_EQ(c.table.TextFREQ(), "27.405");
    EXPECT_EQ(c.table.textCHNL(), "typing");
    EXPECT_EQ(test::tableRows(table),
              (std::vector<std::string>{"74|26.965|CB CH 1|0", "30|27.405|CB CH 40|0"}));
}

TEST_F(ChannelMenuTest, ABoxNamesTenRefusedRowsAndKeepsEveryOneBehindItsDetails) {
    openTable({{74, "26.965", "CB CH 1"}});
    std::string csv = "ASCII,FREQ\n";
    for (int row = 0; row < 12; ++row)
        csv += "bad" + std::to_string(row) + ",27.000\n";
    const std::string file = dir.write("bad.csv", csv).string();

    EXPECT_FALSE(menu.importChannels({ChannelRequest::Target::Table, 1, false, file}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    const auto& box = prompter.shown.back();
    EXPECT_NE(box.text.find("line 11: ASCII \"bad9\""), std::string::npos);
    EXPECT_EQ(box.text.find("bad10"), std::string::npos);
    EXPECT_NE(box.text.find("\nand 2 more."), std::string::npos);
    for (int row = 0; row < 12; ++row)
        EXPECT_NE(box.details.find("line " + std::to_string(row + 2) + ": ASCII \"bad" + std::to_string(row) +
                                   "\" is not a whole number"),
                  std::string::npos)
            << row;

    // A list short enough for the box has no details.
    const std::string few = dir.write("few.csv", "ASCII,FREQ\nbad,27.000\n").string();
    // With one refused row the whole list fits in the box, so the details stay empty.
    EXPECT_FALSE(menu.importChannels({ChannelRequest::Target::Table, 1, false, few}));
    EXPECT_EQ(prompter.shown.back().details, "");
}

// BANK 1 is loaded with slot 3 selected. Importing into it reloads the panel's 100 entries and
// keeps selection 3, which now shows the file's 27.405. Slot 0 is emptied because the file does
// not list it. The tuned code and Text1 keep their earlier values, and prompter.forget() leaves
// only this import's box to count.
TEST_F(ChannelMenuTest, BankImportReloadsTheLoadedBankOnly) {
    openTemplate();
    loadBank({{0, "27.000"}, {3, "27.005"}}, "BANK 1");
    c.panel.Combo1.select(3);
    const std::int16_t tuned = c.state.CurCode;
    prompter.forget();
    const std::string file =
        dir.write("bank.csv", "Location,Name,Frequency\n3,a,27.405000\n7,b,27.255\n9,c,27.999\n").string();

    ASSERT_TRUE(menu.importChannels({ChannelRequest::Target::Bank, 1, false, file}));
    EXPECT_EQ(
        lastMessage(),
        "Imported 2 channels into BANK 1; 1 row skipped:\nline 4: 27.999 MHz is in no record of QLM4.mdb.");
    EXPECT_EQ(c.panel.Combo1.count(), 100);
    EXPECT_EQ(c.panel.Combo1.selected(), 3);
    EXPECT_EQ(c.panel.Combo1.selectedText(), "27.405");
    EXPECT_EQ(c.state.BankFreq[7], "27.255");
    EXPECT_EQ(c.state.BankFreq[0], "") << "the bank is what the file lists";
    EXPECT_EQ(c.state.CurCode, tuned) << "the radio stays where it is";
    EXPECT_EQ(c.panel.Text1.get(), "27.005");
    EXPECT_EQ(prompter.shown.size(), 1u);

    // Importing into BANK 2, which is not loaded, writes that section of the settings, as bankKey
    // reads back for slot 3.
    ASSERT_TRUE(menu.importChannels({ChannelRequest::Target::Bank, 2, false, file}));
    EXPECT_EQ(c.state.BankFreq[7], "27.255");
    EXPECT_EQ(bankKey("BANK 2", 3), "27.405");
}

TEST_F(ChannelMenuTest, ExportsTellWhatWasWritten) {
    openTemplate();
    loadBank({{40, "27.405"}, {41, "not a tag"}}, "BANK 4");
    const std::string file = dir.file("bank4.csv").string();
    // Slot 41 holds text that is no frequency, so it is skipped and named, and only slot 40 is
    // exported.
    EXPECT_TRUE(menu.exportChannels({ChannelRequest::Target::Bank, 4, false, file}));
    EXPECT_EQ(lastMessage(), "Exported 1 channel of BANK 4 to " + file +
                                 "; 1 slot skipped:\nslot 41: \"not a tag\" is no frequency in MHz.");
    const std::string tableFile = dir.file("table.csv").string();
    EXPECT_TRUE(menu.exportChannels({ChannelRequest::Target::Table, 1, false, tableFile}));
    EXPECT_EQ(lastMessage(), "Exported 256 records of QLM4.mdb to " + tableFile + ".");
    // The temporary folder's own path is not a writable file, so the export fails and the message
    // starts "Nothing was exported: ".
    EXPECT_FALSE(menu.exportChannels({ChannelRequest::Target::Table, 1, false, dir.path().string()}));
    EXPECT_EQ(lastMessage().rfind("Nothing was exported: ", 0), 0u) << lastMessage();
}

} // namespace
} // namespace qlm
