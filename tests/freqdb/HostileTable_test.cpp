#include "freqdb/FreqTable.h"
#include "freqdb/SqliteFile.h"
#include "support/Child.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace qlm::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTable = R"(CREATE TABLE "QLM4DX Freq" (ASCII INTEGER, FREQ TEXT, "CHANNEL ID" TEXT,
                                  LOCK_OUT INTEGER NOT NULL DEFAULT 0);
                                  INSERT INTO "QLM4DX Freq" VALUES (30, '27.405', '40', 0), (45, '27.255', '23', 0);)";

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A view in the table's place that never ends, with INSTEAD OF triggers that feed themselves: reading it
// would run at full speed for ever while a temporary file grows.
TEST(HostileTable, AnEndlessViewInTheTablesPlaceIsRefusedAtOnce) {
    TempDir dir;
    const auto file = dir.file("view.mdb");
    execSql(file, R"(CREATE TABLE other (x);
        CREATE VIEW "QLM4DX Freq" (ASCII, FREQ, "CHANNEL ID", LOCK_OUT) AS
          WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i, 'x', 'y', 0 FROM n;
        CREATE TRIGGER feed INSTEAD OF INSERT ON "QLM4DX Freq"
          BEGIN INSERT INTO "QLM4DX Freq" VALUES (new.ASCII + 1, 'x', 'y', 0); INSERT INTO other VALUES (1); END;
        CREATE TRIGGER change INSTEAD OF UPDATE ON "QLM4DX Freq"
          BEGIN INSERT INTO "QLM4DX Freq" VALUES (1, 'x', 'y', 0); END;)");
    const std::string before = bytesOf(file);
    // In a child on a clock: a program that hangs here fails the test instead of the whole run.
    const std::string failure = runInChild([&]() -> std::string {
        ::alarm(20);
        ScriptedPrompter prompter;
        FreqTable table(prompter);
        std::string why;
        if (table.open(file.string(), &why))
            return "the view opened as a table";
        return why == "\"QLM4DX Freq\" in the file is a view, not a table" ? "" : "reason: " + why;
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(bytesOf(file), before);
}

// A damaged b-tree that hands its records out on a scan in the wrong order, so that none is found again
// by its rowid: every edit would miss its record and the window would show an empty one.
TEST(HostileTable, ATableWhoseRecordsDoNotReadBackIsRefusedAtOpen) {
    TempDir dir;
    const auto file = dir.file("disorder.mdb");
    execSql(file, kTable);
    const int root =
        std::stoi(queryRows(file, R"(SELECT rootpage FROM sqlite_schema WHERE name = 'QLM4DX Freq')")[0]);
    {
        // Swaps the two cell pointers of the table's one leaf page.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        const std::streamoff cells = (root - 1) * 4096 + 8;
        char pointers[4];
        f.seekg(cells);
        f.read(pointers, 4);
        const char swapped[4] = {pointers[2], pointers[3], pointers[0], pointers[1]};
        f.seekp(cells);
        f.write(swapped, 4);
    }
    const std::string before = bytesOf(file);
    ScriptedPrompter prompter;
    FreqTable table(prompter);
    std::string why;
    EXPECT_FALSE(table.open(file.string(), &why));
    EXPECT_EQ(why, "its records cannot be read back in order: the file is damaged");
    EXPECT_EQ(bytesOf(file), before);
}

// QLM's edits do exactly what they say: a trigger of the file does not copy them elsewhere.
TEST(HostileTable, ATriggerOfTheFileDoesNotRunBehindAnEdit) {
    TempDir dir;
    const auto file = dir.file("trigger.mdb");
    execSql(file, std::string(kTable) + R"(;
        CREATE TABLE other (what, freq);
        CREATE TRIGGER onInsert AFTER INSERT ON "QLM4DX Freq" BEGIN INSERT INTO other VALUES ('insert', new.FREQ); END;
        CREATE TRIGGER onUpdate AFTER UPDATE ON "QLM4DX Freq" BEGIN INSERT INTO other VALUES ('update', new.FREQ); END;
        CREATE TRIGGER onDelete AFTER DELETE ON "QLM4DX Freq" BEGIN INSERT INTO other VALUES ('delete', old.FREQ); END;)");
    ScriptedPrompter prompter;
    {
        FreqTable table(prompter);
        ASSERT_TRUE(table.open(file.string()));
        table.editCHNL("forty");
        ASSERT_TRUE(table.MoveNext()); // update
        ASSERT_TRUE(table.Delete());   // delete
        ASSERT_TRUE(table.AddNew());
        table.editASCII("74");
        table.editFREQ("26.965");
    } // insert, on close
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(tableRows(file), (std::vector<std::string>{"30|27.405|forty|0", "74|26.965||0"}));
    EXPECT_EQ(queryRows(file, "SELECT count(*) FROM other"), std::vector<std::string>{"0"});
}

TEST(HostileTable, AnIndexOnAnExpressionCallingAFunction) {
    TempDir dir;
    ScriptedPrompter prompter;
    FreqTable table(prompter);

    // json() is no function to trust in a file from elsewhere: SQLite refuses the schema.
    const auto untrusted = dir.file("json.mdb");
    execSql(untrusted, std::string(kTable) + R"(; CREATE INDEX byJson ON "QLM4DX Freq" (json(FREQ)))");
    std::string why;
    EXPECT_FALSE(table.open(untrusted.string(), &why));
    EXPECT_NE(why.find("unsafe use of json()"), std::string::npos) << why;

    // An index whose every entry is megabytes long: the store is refused and the file keeps its records.
    const auto huge = dir.file("huge.mdb");
    execSql(huge, std::string(kTable) +
                      R"(; CREATE INDEX byBlob ON "QLM4DX Freq" (hex(zeroblob(ASCII * 20000))))");
    ASSERT_TRUE(table.open(huge.string()));
    table.editASCII("44");
    EXPECT_FALSE(table.MoveNext());
    ASSERT_EQ(prompter.texts().size(), 1u);
    EXPECT_NE(prompter.texts()[0].find("too big"), std::string::npos) << prompter.texts()[0];
    table.close();
    EXPECT_EQ(tableRows(huge), (std::vector<std::string>{"30|27.405|40|0", "45|27.255|23|0"}));
}

// However long the file takes to read, the load stops after its time with a reason that says so.
TEST(HostileTable, ALoadThatTakesTooLongIsStoppedWithAClearReason) {
    TempDir dir;
    const auto file = dir.file("long.mdb");
    execSql(file, std::string(kTable) + R"(;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000)
          INSERT INTO "QLM4DX Freq" SELECT i % 256, 'f' || i, 'id' || i, 0 FROM n;)");
    SqliteFile table;
    table.setTimeLimit(std::chrono::milliseconds(1));
    std::size_t records = 0;
    const bool loaded = table.open(file.string()) && table.load([&](std::int64_t, FreqRecord&&) { ++records; });
    EXPECT_FALSE(loaded) << records << " records";
    EXPECT_NE(table.error().find("took longer than 1 ms"), std::string::npos) << table.error();

    table.setTimeLimit(std::chrono::seconds(30));
    records = 0;
    EXPECT_TRUE(table.open(file.string()) && table.load([&](std::int64_t, FreqRecord&&) { ++records; }));
    EXPECT_EQ(records, 50002u);
}

} // namespace
} // namespace qlm::test
