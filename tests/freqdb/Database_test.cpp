#include "support/ControllerFixture.h"

namespace qlm::test {
namespace {

using DatabaseTest = ControllerFixture;

TEST_F(DatabaseTest, CancelReopensTheFileThatWasOpenWithTheCursorOnItsFirstRecord) {
    const std::string path = openTable({{45, "27.255", ""}, {30, "27.405", ""}});
    c.table.MoveLast();
    c.database.ChooseDataBase();
    EXPECT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].currentFile, path);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(c.table.TextFREQ(), "27.255");
    EXPECT_EQ(c.state.DataBaseBad, 0);
}

TEST_F(DatabaseTest, CancelWithNoFileYetExplainsAndAsksAgain) {
    const auto good = dir.file("good.mdb");
    makeDatabase(good, {{30, "27.405", ""}});
    prompter.files = {std::nullopt, good.string()};
    c.database.ChooseDataBase();
    EXPECT_EQ(
        prompter.texts(),
        (std::vector<std::string>{"Not a valid QLM Database file!",
                                  " is not a valid QLM Structured .MDB file.  QLM Requires a Valid File for "
                                  "defining Frequency Definitions. "}));
    EXPECT_EQ(prompter.dialogs.size(), 2u);
    EXPECT_EQ(c.panel.CD1FileName.get(), good.string());
    EXPECT_EQ(c.table.TextFREQ(), "27.405");
}

TEST_F(DatabaseTest, PanelButtonsRefuseWhenThereIsNoRecord) {
    openTable({{45, "27.255", ""}});
    prompter.answers = {Answer::Ok};
    c.databasePanel.remove();
    EXPECT_EQ(prompter.shown[0].text, "Delete this Record");
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(c.table.TextFREQ(), "27.255"); // the boxes keep the deleted record until the cursor moves
    const auto writes = board.dataWrites();
    c.databasePanel.connect();
    c.databasePanel.remove();
    EXPECT_EQ(board.dataWrites(), writes);
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Delete this Record",
                                                          "There is no record to tune. Move to a record first.",
                                                          "There is no record to delete. Move to a record first."}));
}

TEST_F(DatabaseTest, PanelNavigationMovesTheCursorAndTunesNothingUntilConnect) {
    openTable({{45, "27.255", ""}, {30, "27.405", ""}, {31, "27.255", "again"}});
    c.databasePanel.last();
    c.databasePanel.next();
    EXPECT_EQ(c.table.textCHNL(), "again");
    EXPECT_EQ(board.dataWrites(), 0u);
    c.databasePanel.connect(); // the first record with the shown tag
    EXPECT_EQ(board.tunedCode(), 45);
    c.databasePanel.first();
    c.databasePanel.previous();
    EXPECT_EQ(c.table.textASCII(), "45");
}

TEST_F(DatabaseTest, AnAddedRecordIsStoredAtTheEndWhenTheCursorMoves) {
    const std::string path = openTable({{45, "27.255", ""}});
    c.databasePanel.add();
    c.table.editASCII("40");
    c.table.editFREQ("27.555");
    c.table.editCHNL("new");
    EXPECT_TRUE(c.tuner.SendCode());
    EXPECT_EQ(board.tunedCode(), 40);
    EXPECT_EQ(tableRows(path).size(), 1u);
    c.databasePanel.next();
    EXPECT_EQ(tableRows(path).back(), "40|27.555|new|0");
}

} // namespace
} // namespace qlm::test
