/*
 * Checks opening, finding and moving in FreqTable. It covers which files open refuses and the
 * reason it gives, and how the untyped ASCII field reads back as text and matches 16-bit codes. It
 * also covers how FindFirstByTag and FindFirstByCode land on the earliest matching record after
 * storing any pending edit, and how the Move calls walk with the EOF and BOF flags. A failed open
 * or a close leaves the state that expectNoTable checks, and revision() counts changes to the
 * shown boxes.
 */
#include "freqdb/FreqTable.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include "FreqTableFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace qlm::test {
namespace {

namespace fs = std::filesystem;

// The state of a table with no file: EOF and BOF both set, no current record, zero records, and
// empty tag and path.
void expectNoTable(const FreqTable& table) {
    EXPECT_FALSE(table.isOpen());
    EXPECT_TRUE(table.isEOF());
    EXPECT_TRUE(table.isBOF());
    EXPECT_FALSE(table.hasCurrentRecord());
    EXPECT_EQ(table.recordCount(), 0u);
    EXPECT_EQ(table.TextFREQ(), "");
    EXPECT_EQ(table.path(), "");
}

// Builds a table with three of the four fields and one row of nulls. The quoted CHANNEL ID must be
// passed with its quotes. For example, "FREQ" gives the fields ASCII, "CHANNEL ID", LOCK_OUT.
fs::path withoutField(const TempDir& dir, const std::string& field) {
    std::string fields;
    for (const char* f : {"ASCII", "FREQ", "\"CHANNEL ID\"", "LOCK_OUT"}) {
        if (f != field)
            fields += std::string(fields.empty() ? "" : ", ") + f;
    }
    const fs::path file = dir.file("without.mdb");
    execSql(file,
            "CREATE TABLE \"QLM4DX Freq\" (" + fields + "); INSERT INTO \"QLM4DX Freq\" DEFAULT VALUES");
    return file;
}

TEST(FreqTableOpen, RefusesWhatIsNoFrequencyTableAndLeavesNoTableOpen) {
    struct Case {
        const char* name;
        std::function<fs::path(const TempDir&)> make;
        const char* reason;
    };
    // Each reason is matched as a substring of the text open writes to why.
    const Case cases[] = {
        {"missing", [](const TempDir& d) { return d.file("missing.mdb"); }, "does not exist"},
        {"folder",
         [](const TempDir& d) {
             fs::create_directory(d.file("folder.mdb"));
             return d.file("folder.mdb");
         },
         "folder"},
        {"empty", [](const TempDir& d) { return d.write("empty.mdb", ""); }, "no table"},
        {"junk", [](const TempDir& d) { return d.write("junk.mdb", std::string(3000, 'x')); },
         "not a database"},
        {"short junk", [](const TempDir& d) { return d.write("short.mdb", "hello"); }, "not a database"},
        {"truncated",
         [](const TempDir& d) {
             const fs::path file = d.file("truncated.mdb");
             fs::copy_file(templateDatabase(), file);
             fs::resize_file(file, 4096); // the first page, the schema, stays; the records go
             return file;
         },
         "malformed"},
        {"other table",
         [](const TempDir& d) {
             execSql(d.file("other.mdb"),
                     "CREATE TABLE \"QLM4DX Freq2\" (ASCII, FREQ, \"CHANNEL ID\", LOCK_OUT)");
             return d.file("other.mdb");
         },
         "no table \"QLM4DX Freq\""},
        {"no ASCII", [](const TempDir& d) { return withoutField(d, "ASCII"); }, "no field \"ASCII\""},
        {"no FREQ", [](const TempDir& d) { return withoutField(d, "FREQ"); }, "no field \"FREQ\""},
        {"no CHANNEL ID", [](const TempDir& d) { return withoutField(d, "\"CHANNEL ID\""); },
         "no field \"CHANNEL ID\""},
        {"no LOCK_OUT", [](const TempDir& d) { return withoutField(d, "LOCK_OUT"); },
         "no field \"LOCK_OUT\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ScriptedPrompter prompter;
        FreqTable table(prompter);
        // A good file is opened first, so each case also shows that a failed open leaves nothing
        // open from before.
        ASSERT_TRUE(table.open(makeDatabase(dir.file("good.mdb"), kFiveRows).string()));
        const fs::path bad = c.make(dir);
        std::string why;
        EXPECT_FALSE(table.open(bad.string(), &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        expectNoTable(table);
        EXPECT_TRUE(prompter.shown.empty());
    }
}

// Opening a missing path must not create an empty database, so the folder stays empty.
TEST(FreqTableOpen, AMissingPathCreatesNoFile) {
    TempDir dir;
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    EXPECT_FALSE(table.open(dir.file("new.mdb").string()));
    EXPECT_FALSE(fs::exists(dir.file("new.mdb")));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(FreqTableOpen, TheTemplateOpensOnItsFirstRecord) {
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    ASSERT_TRUE(table.open(templateDatabase().string()));
    // The template holds 256 records, and the first has tag 25.155 and code 255.
    EXPECT_EQ(table.recordCount(), 256u);
    EXPECT_EQ(table.TextFREQ(), "25.155");
    EXPECT_EQ(table.textASCII(), "255");
    EXPECT_FALSE(table.isEOF());
    EXPECT_FALSE(table.isBOF());
    EXPECT_TRUE(table.hasCurrentRecord());
    table.close();
    expectNoTable(table);
}

// With no file, every call returns false or is ignored, and editFREQ leaves the revision at 0.
TEST(FreqTableOpen, WithNoTableOpenEveryOperationFails) {
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    expectNoTable(table);
    EXPECT_FALSE(table.FindFirstByTag("27.005"));
    EXPECT_FALSE(table.FindFirstByCode(10));
    EXPECT_FALSE(table.MoveFirst());
    EXPECT_FALSE(table.MoveLast());
    EXPECT_FALSE(table.MoveNext());
    EXPECT_FALSE(table.MovePrevious());
    EXPECT_FALSE(table.AddNew());
    EXPECT_FALSE(table.Delete());
    table.editFREQ("27.005");
    expectNoTable(table);
    EXPECT_EQ(table.revision(), 0u);
}

TEST(FreqTableOpen, ShowsTheAsciiFieldAsTextAndFindsOnlyWholeCodes) {
    // No type on ASCII, so the file keeps each value in the form it was given.
    struct Case {
        const char* stored;
        const char* shown;
        std::int16_t probe;
        bool found;
    };
    // Each row's FREQ tag is its shown text plus "/", so every row, even the NULL one with tag
    // "/", can be found by tag. 301.0 and -5.0 match whole codes, but 1.5 and '12abc' do not,
    // while ' 77 ' matches 77. 70000 minus 65536 is 4464, and 4464 is not found, so a value past
    // 16 bits does not wrap into a match.
    const Case cases[] = {
        {"NULL", "", 0, false},       {"300", "300", 300, true},       {"301.0", "301.0", 301, true},
        {"-5.0", "-5.0", -5, true},   {"1.5", "1.5", 1, false},        {"'12abc'", "12abc", 12, false},
        {"' 77 '", " 77 ", 77, true}, {"70000", "70000", 4464, false}, {"X'3435'", "45", 45, true},
    };
    TempDir dir;
    const fs::path file = dir.file("forms.mdb");
    // The row tagged "first" holds code 1000, which no probe uses. A probe that misses leaves the
    // cursor there, which is what the last check expects.
    std::string sql = "CREATE TABLE \"QLM4DX Freq\" (ASCII, FREQ, \"CHANNEL ID\", LOCK_OUT);"
                      "INSERT INTO \"QLM4DX Freq\" VALUES (1000, 'first', '', 0);";
    for (const Case& c : cases)
        sql +=
            "INSERT INTO \"QLM4DX Freq\" VALUES (" + std::string(c.stored) + ", '" + c.shown + "/', '', 0);";
    execSql(file, sql);
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    ASSERT_TRUE(table.open(file.string()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string tag = c.shown + std::string("/");
        ASSERT_TRUE(table.FindFirstByTag(tag));
        EXPECT_EQ(table.textASCII(), c.shown);
        table.MoveFirst();
        ASSERT_TRUE(table.FindFirstByCode(c.probe));
        EXPECT_EQ(table.TextFREQ(), c.found ? tag : "first");
    }
}

using FreqTableFind = FreqTableFixture;

// MoveLast before each find shows that the search starts from the first record, not from the
// cursor. Tag 27.015 is held by B and D, and code 10 by A and C.
TEST_F(FreqTableFind, LandsOnTheEarliestRecordHoldingTheTagOrCode) {
    struct Case {
        std::optional<std::string> tag;
        std::int16_t code;
        const char* id;
    };
    const Case cases[] = {
        {"27.015", 0, "B"},      {"27.0'5", 0, "E"},      {"27.005", 0, "A"},
        {std::nullopt, 10, "A"}, {std::nullopt, 30, "D"}, {std::nullopt, 20, "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        table.MoveLast();
        EXPECT_TRUE(c.tag ? table.FindFirstByTag(*c.tag) : table.FindFirstByCode(c.code));
        EXPECT_EQ(table.textCHNL(), c.id);
        EXPECT_TRUE(table.hasCurrentRecord());
    }
}

// A miss still returns true. It leaves the cursor, the typed box and the revision as they were,
// and does not store the pending edit. Tags must match exactly, so added blanks, a longer tag, a
// lone apostrophe and an empty text all miss.
TEST_F(FreqTableFind, AMissChangesNothingAtAll) {
    walkTo("C");
    table.editCHNL("typed");
    const auto revision = table.revision();
    for (const char* tag : {"27.0155", " 27.015", "27.015 ", "27.0'6", "'", ""})
        EXPECT_TRUE(table.FindFirstByTag(tag)) << tag;
    for (std::int16_t code : {11, -10, 0})
        EXPECT_TRUE(table.FindFirstByCode(code)) << code;
    EXPECT_EQ(table.revision(), revision);
    EXPECT_EQ(table.textCHNL(), "typed");
    EXPECT_EQ(table.TextFREQ(), "27.025");
    EXPECT_EQ(tableRows(file)[2], "10|27.025|C|0"); // the edit is still only in the box
    table.MoveNext();
    EXPECT_EQ(table.textCHNL(), "D");
    EXPECT_EQ(tableRows(file)[2], "10|27.025|typed|0");
    EXPECT_TRUE(prompter.shown.empty());
}

// A hit stores the pending edit even when it lands on the record already shown.
TEST_F(FreqTableFind, AHitStoresThePendingEditEvenOnTheSameRecord) {
    walkTo("B");
    table.editCHNL("Bee");
    EXPECT_TRUE(table.FindFirstByTag("27.015"));
    EXPECT_EQ(table.textCHNL(), "Bee");
    EXPECT_EQ(tableRows(file)[1], "20|27.015|Bee|1");
}

TEST_F(FreqTableFind, FollowsTagsAndCodesThroughEditsAddsAndDeletes) {
    // B's tag is edited away by the find's own store: the next holder is found.
    walkTo("B");
    // The find stores B's new tag before it searches, so 27.015 is next found on D.
    table.editFREQ("27.995");
    EXPECT_TRUE(table.FindFirstByTag("27.015"));
    EXPECT_EQ(table.textCHNL(), "D");
    EXPECT_TRUE(table.FindFirstByTag("27.995"));
    EXPECT_EQ(table.textCHNL(), "B");

    // E takes code 10 but stands after A; A gives it up and C, the next holder, is found.
    walkTo("E");
    // walkTo("A") moves off E and stores E's code of 10. The find then stores A's 11, and C, which
    // comes before E, is the earliest record holding 10.
    table.editASCII("10");
    walkTo("A");
    table.editASCII("11");
    EXPECT_TRUE(table.FindFirstByCode(10));
    EXPECT_EQ(table.textCHNL(), "C");
    // After C is deleted, E is the only record holding 10. The find for 27.025 then misses and the
    // cursor stays on E.
    EXPECT_TRUE(table.Delete());
    EXPECT_TRUE(table.FindFirstByCode(10));
    EXPECT_EQ(table.textCHNL(), "E");
    EXPECT_TRUE(table.FindFirstByTag("27.025"));
    EXPECT_EQ(table.textCHNL(), "E"); // C's tag went with it

    table.AddNew();
    table.editFREQ("26.500");
    table.editASCII("99");
    // This hit stores the typed new record, which is then found by both its tag and its code.
    EXPECT_TRUE(table.FindFirstByTag("27.005")); // stores the new record
    EXPECT_TRUE(table.FindFirstByTag("26.500"));
    EXPECT_EQ(table.textASCII(), "99");
    table.MoveFirst();
    EXPECT_TRUE(table.FindFirstByCode(99));
    EXPECT_EQ(table.TextFREQ(), "26.500");
    EXPECT_TRUE(prompter.shown.empty());
}

using FreqTableMove = FreqTableFixture;

TEST_F(FreqTableMove, WalksBothWaysWithEofAndBofAtTheEnds) {
    std::string seen;
    for (; !table.isEOF(); table.MoveNext())
        seen += table.textCHNL();
    EXPECT_EQ(seen, "ABCDE");
    EXPECT_FALSE(table.isBOF());
    EXPECT_FALSE(table.hasCurrentRecord());
    // Past the end there is no record, so the boxes read empty.
    EXPECT_EQ(table.TextFREQ(), "");
    EXPECT_TRUE(table.MoveNext()); // stays past the end
    EXPECT_TRUE(table.isEOF());

    seen.clear();
    // MovePrevious from past the end lands on E.
    for (table.MovePrevious(); !table.isBOF(); table.MovePrevious())
        seen += table.textCHNL();
    EXPECT_EQ(seen, "EDCBA");
    EXPECT_FALSE(table.isEOF());
    EXPECT_EQ(table.textASCII(), "");
    EXPECT_TRUE(table.MovePrevious()); // stays before the start
    EXPECT_TRUE(table.isBOF());
    // From before the start, MoveNext lands on A.
    EXPECT_TRUE(table.MoveNext());
    EXPECT_EQ(table.textCHNL(), "A");

    EXPECT_TRUE(table.MoveLast());
    EXPECT_EQ(table.textCHNL(), "E");
    EXPECT_FALSE(table.isEOF());
    EXPECT_TRUE(table.MoveFirst());
    EXPECT_EQ(table.textCHNL(), "A");
    EXPECT_FALSE(table.isBOF());
    // In kFiveRows A is not locked out and B is.
    EXPECT_TRUE(table.lockOut() == false);
    table.MoveNext();
    EXPECT_TRUE(table.lockOut());
}

TEST_F(FreqTableMove, RevisionCountsChangesOfTheBoxes) {
    auto revision = table.revision();
    const auto changed = [&] {
        const bool bumped = table.revision() != revision;
        revision = table.revision();
        return bumped;
    };
    // Moving to another record bumps the revision.
    table.MoveNext();
    EXPECT_TRUE(changed());
    table.editCHNL("x");
    EXPECT_TRUE(changed());
    // Typing the value the box already holds does not bump it.
    table.editCHNL("x");
    EXPECT_FALSE(changed());
    // B's lock was set, so clearing it is a change.
    table.editLockOut(false);
    EXPECT_TRUE(changed());
    table.AddNew();
    EXPECT_TRUE(changed());
    // Moving from E to past the end empties the boxes, which bumps the revision. A further
    // MoveNext at EOF changes nothing.
    table.MoveLast();
    table.MoveNext();
    EXPECT_TRUE(changed());
    table.MoveNext();
    EXPECT_FALSE(changed());
}

TEST(FreqTableMoveEmpty, AnEmptyTableIsAtEofAndBofWhateverTheMove) {
    TempDir dir;
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    ASSERT_TRUE(table.open(makeDatabase(dir.file("empty.mdb"), {}).string()));
    // Every move and find returns true on an empty table and leaves both EOF and BOF set. Edits
    // find no record, so the revision stays 0 and Delete fails.
    const std::function<bool()> moves[] = {
        [&] { return table.MoveNext(); },         [&] { return table.MovePrevious(); },
        [&] { return table.MoveFirst(); },        [&] { return table.MoveLast(); },
        [&] { return table.MoveNext(); },         [&] { return table.FindFirstByCode(0); },
        [&] { return table.FindFirstByTag(""); },
    };
    for (const auto& move : moves) {
        EXPECT_TRUE(move());
        EXPECT_TRUE(table.isEOF());
        EXPECT_TRUE(table.isBOF());
        EXPECT_FALSE(table.hasCurrentRecord());
        table.editFREQ("27.005"); // no record to edit
        EXPECT_EQ(table.TextFREQ(), "");
    }
    EXPECT_EQ(table.revision(), 0u);
    EXPECT_FALSE(table.Delete());
}

} // namespace
} // namespace qlm::test
