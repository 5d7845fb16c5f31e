/*
 * Tests opening and editing the frequency database through the fixture. It covers the file dialog
 * and its Cancel, the reason shown for each kind of failed open, a file the process may not read,
 * and a file locked by another program. It also covers the quit offer after a failed file and the
 * panel's navigation, connect, delete and add buttons. Failures are checked through the texts the
 * recording prompter received and through lastOpenFailed.
 */
#include "support/Capabilities.h"
#include "support/Child.h"
#include "support/ControllerFixture.h"
#include "support/ExclusiveLock.h"

#include <functional>
#include <memory>

namespace qlm::test {
namespace {

using DatabaseTest = ControllerFixture;

// With a file already open, Cancel in the dialog reopens that file without a message and puts the
// cursor back on its first record, even though it stood on the last.
TEST_F(DatabaseTest, CancelReopensTheFileThatWasOpenWithTheCursorOnItsFirstRecord) {
    const std::string path = openTable({{45, "27.255", ""}, {30, "27.405", ""}});
    c.table.MoveLast();
    c.database.ChooseDataBase();
    EXPECT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].currentFile, path);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(c.table.TextFREQ(), "27.255");
    EXPECT_FALSE(c.database.lastOpenFailed());
}

// With no file open, Cancel shows the not-exists reason and the not-valid notice with an empty
// path, then opens the dialog again, and the good file loads.
TEST_F(DatabaseTest, CancelWithNoFileYetExplainsAndAsksAgain) {
    const auto good = dir.file("good.mdb");
    makeDatabase(good, {{30, "27.405", ""}});
    prompter.files = {std::nullopt, good.string()};
    c.database.ChooseDataBase();
    EXPECT_EQ(
        prompter.texts(),
        (std::vector<std::string>{"Not a valid QLM Database file!\n\nThe file does not exist.",
                                  " is not a valid QLM Structured .MDB file.  QLM Requires a Valid File for "
                                  "defining Frequency Definitions. "}));
    EXPECT_EQ(prompter.dialogs.size(), 2u);
    EXPECT_EQ(c.panel.CD1FileName.get(), good.string());
    EXPECT_EQ(c.table.TextFREQ(), "27.405");
}

// Each case makes a different bad file and checks that LoadDataBase reports only that kind's
// reason. The kinds are a missing path, a folder, bytes that are no database, an empty file (which
// has no such table), and a table lacking CHANNEL ID.
TEST_F(DatabaseTest, TheMessageGivesTheReasonTheOpenGave) {
    struct Case {
        const char* name;
        std::function<std::string()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [&] { return dir.file("missing.mdb").string(); }, "The file does not exist."},
        {"folder",
         [&] {
             std::filesystem::create_directory(dir.file("folder.mdb"));
             return dir.file("folder.mdb").string();
         },
         "It is a folder, not a database file."},
        {"not a database", [&] { return dir.write("junk.mdb", std::string(3000, 'x')).string(); },
         "It is not a database file."},
        {"no table", [&] { return dir.write("empty.mdb", "").string(); },
         "The file has no table \"QLM4DX Freq\"."},
        {"missing field",
         [&] {
             // The table gets every field except CHANNEL ID.
             execSql(dir.file("noid.mdb"), R"(CREATE TABLE "QLM4DX Freq" (ASCII, FREQ, LOCK_OUT))");
             return dir.file("noid.mdb").string();
         },
         "The table \"QLM4DX Freq\" has no field \"CHANNEL ID\"."},
    };
    for (const Case& k : cases) {
        prompter.forget();
        c.panel.CD1FileName.set(k.make());
        c.database.LoadDataBase();
        EXPECT_TRUE(c.database.lastOpenFailed()) << k.name;
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Not a valid QLM Database file!\n\n" +
                                                             std::string(k.reason)})
            << k.name;
    }
}

// The file's permissions are removed. The load runs in a child that first drops every capability,
// and it returns empty text on success or whatever went wrong otherwise.
TEST_F(DatabaseTest, TheMessageSaysWhenQlmMayNotReadTheFile) {
    const auto file = makeDatabase(dir.file("private.mdb"), {{30, "27.405", ""}});
    std::filesystem::permissions(file, std::filesystem::perms::none);
    c.panel.CD1FileName.set(file.string());
    // Root reads any file; the check runs without that right.
    const std::string failure = runInChild([&]() -> std::string {
        // A nonempty result explains why dropping failed and becomes the test's failure text.
        if (std::string dropped = dropEveryCapability(); !dropped.empty())
            return dropped;
        c.database.LoadDataBase();
        const std::string text = prompter.texts().empty() ? "no message" : prompter.texts().back();
        return text == "Not a valid QLM Database file!\n\nQLM has no permission to read it." ? "" : text;
    });
    EXPECT_EQ(failure, "");
}

TEST_F(DatabaseTest, ALockedFileIsTriedOnceMoreAfterAShortWait) {
    const auto file = makeDatabase(dir.file("locked.mdb"), {{30, "27.405", ""}});
    c.panel.CD1FileName.set(file.string());
    auto lock = std::make_unique<ExclusiveLock>(file);
    int waits = 0;
    // The hook stands in for the wait between tries. Releasing the lock inside it lets the second
    // try succeed with no message.
    c.database.setLockWait([&] {
        ++waits;
        lock.reset(); // the other program finishes its write
    });
    c.database.LoadDataBase();
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(c.database.lastOpenFailed());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(c.table.TextFREQ(), "27.405");

    // A lock that stays: one more try, then the reason.
    lock = std::make_unique<ExclusiveLock>(file);
    waits = 0;
    // The lock is kept through the hook, so the single retry fails too and the locked reason is
    // shown.
    c.database.setLockWait([&] { ++waits; });
    c.database.LoadDataBase();
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(c.database.lastOpenFailed());
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{
                                    "Not a valid QLM Database file!\n\nAnother program has the file locked."});
}

TEST_F(DatabaseTest, CancelAfterAFailedFileOffersToQuitInsteadOfOpeningItAgain) {
    const std::string junk = dir.write("junk.mdb", "not a database").string();
    const auto good = makeDatabase(dir.file("good.mdb"), {{30, "27.405", ""}});

    // Declined: the dialog comes back, and a good file ends the loop.
    prompter.files = {junk, std::nullopt, good.string()};
    prompter.answers = {Answer::Ok, Answer::Ok, Answer::Cancel};
    c.database.ChooseDataBase();
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[2].text, Database::quitOffer(junk));
    EXPECT_EQ(prompter.shown[2].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompter.dialogs.size(), 3u);
    EXPECT_EQ(c.panel.CD1FileName.get(), good.string());
    EXPECT_FALSE(c.programEnd.requested());

    // Accepted: the program ends, nothing written.
    prompter.forget();
    prompter.files = {junk, std::nullopt};
    prompter.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    c.database.ChooseDataBase();
    EXPECT_EQ(prompter.texts().back(), Database::quitOffer(junk));
    EXPECT_EQ(prompter.dialogs.size(), 2u);
    EXPECT_TRUE(c.programEnd.requested());
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
}

// Delete first asks with OK/Cancel. Once the record is gone, connect and delete each refuse with
// their own message and write nothing to the board.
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

// Next at the last record and previous at the first leave the cursor in place. Connect tunes the
// first record carrying the shown tag 27.255, which is code 45 rather than 31.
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

// An added, edited record can be tuned at once by SendCode but reaches the file only when the
// cursor moves. Its stored row ends with lock-out 0.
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
