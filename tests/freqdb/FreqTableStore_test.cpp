/*
 * Checks when FreqTable writes the shown boxes of the current record back to the file and what it
 * does when a write is refused. Typed edits wait until the cursor leaves the record, a find hits
 * or the table closes, and AddNew waits the same way. Delete removes the row from the file at
 * once. A DECIMAL text that is no 16-bit whole number, a read-only file or a lock held elsewhere
 * each add one prompter message while the cursor still moves. Each fixture test opens the
 * five-record file in SetUp and reads it back with tableRows and queryRows, which join fields with
 * '|' and show null as NULL.
 */
#include "freqdb/FreqTable.h"
#include "support/ExclusiveLock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"
#include "support/Unprivileged.h"

#include "FreqTableFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/stat.h>

namespace qlm::test {
namespace {

namespace fs = std::filesystem;

using FreqTableStore = FreqTableFixture;

// Row 1 of the file is B, the second record of kFiveRows. The apostrophe in the new tag must reach
// the file unchanged and be found again by FindFirstByTag.
TEST_F(FreqTableStore, AnEditIsStoredWhenTheCursorLeavesTheRecord) {
    walkTo("B");
    table.editASCII("21");
    table.editFREQ("27.0'15");
    table.editCHNL("Bee");
    table.editLockOut(false);
    EXPECT_EQ(tableRows(file)[1], "20|27.015|B|1"); // not before the move
    // MoveNext returns true here because the store succeeded. The lock test further down shows it
    // returning false while the cursor still moves.
    EXPECT_TRUE(table.MoveNext());
    EXPECT_EQ(table.textCHNL(), "C");
    EXPECT_EQ(tableRows(file)[1], "21|27.0'15|Bee|0");
    table.MovePrevious();
    EXPECT_EQ(table.textASCII(), "21");
    EXPECT_FALSE(table.lockOut());
    EXPECT_TRUE(table.FindFirstByTag("27.0'15"));
    EXPECT_EQ(table.textCHNL(), "Bee");
    EXPECT_TRUE(prompter.shown.empty());
}

// Closing, destroying the object and opening another file each end the table, and each must store
// the pending edit first.
TEST_F(FreqTableStore, AnEditIsStoredWhenTheTableCloses) {
    const std::function<void(std::unique_ptr<FreqTable>&)> closings[] = {
        [](std::unique_ptr<FreqTable>& t) { t->close(); },
        [](std::unique_ptr<FreqTable>& t) { t.reset(); },
        [](std::unique_ptr<FreqTable>& t) { t->open(templateDatabase().string()); },
    };
    // With the fixture's table closed, the FreqTable made in each pass is the only one that holds
    // the file.
    table.close();
    for (std::size_t i = 0; i < std::size(closings); ++i) {
        auto t = std::make_unique<FreqTable>(prompter);
        ASSERT_TRUE(t->open(file.string()));
        // MoveLast lands on E, which is row 4 of the file. The pass number in the name shows that
        // row 4 holds this pass's store and not one left from an earlier pass.
        t->MoveLast();
        t->editCHNL("closed " + std::to_string(i));
        closings[i](t);
        EXPECT_EQ(tableRows(file)[4], "40|27.0'5|closed " + std::to_string(i) + "|0");
    }
}

// The new record waits in the boxes and is appended only at the next move. That move starts from
// the record the cursor held before AddNew, so MoveNext goes from B to C.
TEST_F(FreqTableStore, AddNewAppendsTheRecordAtTheNextMoveTakenFromWhereTheCursorWas) {
    walkTo("B");
    EXPECT_TRUE(table.AddNew());
    EXPECT_TRUE(table.hasCurrentRecord());
    EXPECT_FALSE(table.isEOF());
    EXPECT_EQ(table.TextFREQ(), "");
    EXPECT_EQ(table.textCHNL(), "");
    table.editASCII("44");
    table.editFREQ("26.500");
    EXPECT_EQ(table.textASCII(), "44"); // what a tune reads before the move
    // The count stays 5 until the move stores the new record.
    EXPECT_EQ(table.recordCount(), 5u);
    EXPECT_TRUE(table.MoveNext());
    EXPECT_EQ(table.textCHNL(), "C");
    EXPECT_EQ(table.recordCount(), 6u);
    // Fields left untouched store as an empty CHANNEL ID and a LOCK_OUT of 0.
    EXPECT_EQ(tableRows(file).back(), "44|26.500||0");
    table.MoveLast();
    EXPECT_EQ(table.TextFREQ(), "26.500");

    // Only the channel is typed here, so ASCII stores as NULL and FREQ as an empty text.
    // MovePrevious from B lands on A.
    walkTo("B");
    table.AddNew();
    table.editCHNL("new");
    table.MovePrevious();
    EXPECT_EQ(table.textCHNL(), "A");
    EXPECT_EQ(tableRows(file).back(), "NULL||new|0");
    EXPECT_TRUE(prompter.shown.empty());
}

// A new record with nothing typed is dropped at the move. Delete on a typed new record cancels it
// and puts the cursor back on the record it was added from.
TEST_F(FreqTableStore, AnUntouchedOrDeletedNewRecordIsNotStored) {
    walkTo("B");
    table.AddNew();
    EXPECT_TRUE(table.MoveNext());
    EXPECT_EQ(table.textCHNL(), "C");

    table.AddNew();
    table.editFREQ("26.500");
    EXPECT_TRUE(table.Delete()); // cancels it
    EXPECT_TRUE(table.hasCurrentRecord());
    EXPECT_EQ(table.textCHNL(), "C");
    table.MoveNext();
    table.close();
    // Still five rows after close, so neither new record reached the file.
    EXPECT_EQ(tableRows(file).size(), 5u);
}

TEST_F(FreqTableStore, DeleteKeepsTheBoxesUntilTheNextMove) {
    struct Case {
        bool forward;
        const char* deleted;
        const char* landing; // "" for past the end or before the start
    };
    // Each case deletes a record and then moves. A forward move goes on from the deleted record's
    // place: C goes to D, and E goes past the end. A backward move goes to B from C, and before
    // the start from A.
    const Case cases[] = {{true, "C", "D"}, {false, "C", "B"}, {true, "E", ""}, {false, "A", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.deleted) + (c.forward ? " next" : " previous"));
        // Each case gets a fresh copy of the file, because every case removes a row.
        TempDir d;
        const fs::path f = makeDatabase(d.file("five.mdb"), kFiveRows);
        FreqTable t(prompter);
        ASSERT_TRUE(t.open(f.string()));
        while (t.textCHNL() != c.deleted)
            t.MoveNext();
        const std::string tag = t.TextFREQ();
        t.editCHNL("typed");
        const auto revision = t.revision();

        // After Delete the row is gone from the file at once. The boxes still show its values,
        // with the unsaved "typed", and the revision does not change. Later edits are ignored and
        // a second Delete returns false.
        EXPECT_TRUE(t.Delete());
        EXPECT_FALSE(t.hasCurrentRecord());
        EXPECT_EQ(t.textCHNL(), "typed");
        EXPECT_EQ(t.TextFREQ(), tag);
        EXPECT_EQ(t.revision(), revision);
        t.editCHNL("ignored");
        EXPECT_EQ(t.textCHNL(), "typed");
        EXPECT_FALSE(t.Delete());
        EXPECT_EQ(t.recordCount(), 4u);
        EXPECT_EQ(tableRows(f).size(), 4u);
        EXPECT_TRUE(queryRows(f, "SELECT 1 FROM \"QLM4DX Freq\" WHERE \"CHANNEL ID\" = '" +
                                     std::string(c.deleted) + "'")
                        .empty());

        EXPECT_TRUE(c.forward ? t.MoveNext() : t.MovePrevious());
        EXPECT_EQ(t.textCHNL(), c.landing);
        // An empty landing means the move left the table: EOF for a forward move, BOF for a
        // backward one.
        EXPECT_EQ(t.isEOF(), c.forward && *c.landing == '\0');
        EXPECT_EQ(t.isBOF(), !c.forward && *c.landing == '\0');
        EXPECT_EQ(tableRows(f).size(), 4u); // the typed edit went with the record
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(FreqTableStore, ADecimalThatIsNoCodeIsRefusedAndTheRestOfTheEditStored) {
    // Each text fails to be a whole number from -32768 to 32767. Examples are a fraction, a
    // trailing word, a hex form, a lone sign and 70000, which lies past 32767.
    for (const char* text : {"12abc", "1.5", "70000", "-32769", "1 2", "0x10", "+", "--1"}) {
        SCOPED_TRACE(text);
        // forget empties the prompter so that shown holds only this pass's message.
        prompter.forget();
        table.MoveFirst();
        table.MoveNext(); // on B, whose id each case changes
        table.editASCII(text);
        table.editCHNL(std::string("B ") + text);
        EXPECT_TRUE(table.MoveNext());
        EXPECT_EQ(table.textCHNL(), "C"); // the move goes on
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, "The DECIMAL value \"" + std::string(text) +
                                              "\" is not a whole number from -32768 to 32767. "
                                              "The record keeps its code 20.");
        EXPECT_EQ(prompter.shown[0].title, "QLM");
        EXPECT_EQ(prompter.shown[0].buttons, Buttons::Ok);
        // The record keeps code 20 and its LOCK_OUT of 1, while the channel typed beside the bad
        // code is stored.
        EXPECT_EQ(tableRows(file)[1], "20|27.015|B " + std::string(text) + "|1");
    }

    prompter.forget();
    // For a new record, a refused code gives a different message, and the row is stored with a
    // NULL ASCII.
    table.AddNew();
    table.editASCII("1.5");
    table.editFREQ("26.500");
    table.MoveNext();
    ASSERT_EQ(prompter.texts(),
              std::vector<std::string>{"The DECIMAL value \"1.5\" is not a whole number from "
                                       "-32768 to 32767. The record is stored without a code."});
    EXPECT_EQ(tableRows(file).back(), "NULL|26.500||0");
}

TEST_F(FreqTableStore, AWholeDecimalIsStoredAsANumberAndAnEmptyOneAsNull) {
    // Blanks around the number, a plus sign and leading zeros are dropped, so " 12 ", "+7" and
    // "007" store as 12 and 7. Empty or blank text stores NULL.
    const std::pair<const char*, const char*> cases[] = {
        {" 12 ", "12"}, {"-32768", "-32768"}, {"32767", "32767"}, {"+7", "7"},
        {"007", "7"},   {"", "NULL"},         {"  ", "NULL"},
    };
    for (const auto& [text, stored] : cases) {
        SCOPED_TRACE(text);
        walkTo("A");
        table.editASCII(text);
        table.MoveNext();
        // rowid 1 is A, the record edited. typeof shows that the number is stored as an integer
        // and not as text.
        EXPECT_EQ(queryRows(file, "SELECT ASCII, typeof(ASCII) FROM \"QLM4DX Freq\" WHERE rowid = 1")[0],
                  std::string(stored) + (std::string(stored) == "NULL" ? "|null" : "|integer"));
        table.MovePrevious();
        EXPECT_EQ(table.textASCII(), std::string(stored) == "NULL" ? "" : stored);
    }
    EXPECT_TRUE(prompter.shown.empty());
}

// Reads the whole file as raw bytes, so a test can show that the file was not changed at all.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(FreqTableStore, AReadOnlyFileRefusesEveryStoreWithAMessageAndTheTableGoesOn) {
    table.close();
    const std::string before = bytesOf(file);
    // Read permission only, for owner, group and others. The checks run through runUnprivileged,
    // and each step that fails returns its own exit code.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Exit codes tell which step failed; 0 is all well.
    const int status = runUnprivileged([&]() -> int {
        ScriptedPrompter p;
        FreqTable t(p);
        if (!t.open(file.string()))
            return 1;
        t.MoveNext();
        t.editCHNL("Bee");
        // MoveNext reports the refused store with false, yet the cursor still reaches C.
        if (t.MoveNext() || t.textCHNL() != "C")
            return 2;
        if (p.texts() != std::vector<std::string>{"The record could not be stored in \"" + file.string() +
                                                  "\": attempt to write a readonly database."})
            return 3;
        t.MovePrevious();
        if (t.textCHNL() != "B") // the record keeps what the file holds
            return 4;
        // The refused Delete keeps the record and the count of 5 and adds a second message.
        if (t.Delete() || !t.hasCurrentRecord() || t.recordCount() != 5 || p.shown.size() != 2)
            return 5;
        t.AddNew();
        t.editFREQ("26.500");
        // The new record is refused at the move, so it is neither counted nor kept, and a third
        // message is shown.
        if (t.MoveNext() || t.textCHNL() != "C" || t.recordCount() != 5 || p.shown.size() != 3)
            return 6;
        t.editCHNL("closing");
        t.close();
        // close with a pending edit is refused too, which makes the fourth message.
        return p.shown.size() == 4 ? 0 : 7;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bytesOf(file), before);
}

// While another lock is held, the store waits less than two seconds, gives up with a message, and
// the cursor moves on anyway.
TEST_F(FreqTableStore, AFileLockedByAnotherProgramRefusesTheStoreAfterAShortWait) {
    walkTo("B");
    table.editCHNL("Bee");
    {
        const ExclusiveLock lock(file);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(table.MoveNext());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(table.textCHNL(), "C");
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{"The record could not be stored in \"" +
                                                             file.string() + "\": another program has the file locked."});

        FreqTable other(prompter);
        std::string why;
        // open fails with the same reason while the lock stands, and the whole block stays under
        // four seconds.
        EXPECT_FALSE(other.open(file.string(), &why));
        EXPECT_EQ(why, "another program has the file locked");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    }
    // After the lock is released the row is unchanged: the refused edit was dropped, not retried,
    // so it must be typed again.
    EXPECT_EQ(tableRows(file)[1], "20|27.015|B|1");
    table.MovePrevious();
    EXPECT_EQ(table.textCHNL(), "B");
    table.editCHNL("Bee");
    EXPECT_TRUE(table.MoveNext()); // stores again once the lock is gone
    EXPECT_EQ(tableRows(file)[1], "20|27.015|Bee|1");
}

} // namespace
} // namespace qlm::test
