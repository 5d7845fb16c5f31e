/*
 * Tests ChannelCommand::run, the command-line path for channel jobs. It returns 0 or 1, writes
 * results to one stream, and writes refusals to the other with a "qlm: " prefix. Each test works
 * on a copy of the template database in a fresh temporary folder, with a settings file that starts
 * empty. run() clears both streams first, so each assertion sees only the output of the last job.
 */
#include "channels/ChannelCommand.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace qlm {
namespace {

using Kind = ChannelJob::Kind;

class ChannelCommandTest : public ::testing::Test {
protected:
    test::TempDir dir;
    SettingsFile settings{dir.file("QLM4.INI")};
    std::string database = dir.file("QLM4.mdb").string();
    std::ostringstream out;
    std::ostringstream err;

    // copy_file fails when the target exists; the temporary folder is new for each test, so the
    // copy always lands.
    ChannelCommandTest() { std::filesystem::copy_file(test::templateDatabase(), database); }

    int run(const ChannelJob& job) {
        out.str({});
        err.str({});
        return ChannelCommand::run(job, settings, out, err);
    }
};

TEST_F(ChannelCommandTest, ExportsToStandardOutputAndImportsWithOneLineOfOutcome) {
    // An empty file field sends the export to the output stream. The CSV has CRLF line ends, and
    // the template's first record is 255 at 25.155.
    ASSERT_EQ(run({Kind::ExportTable, database, "", 1, false}), 0) << err.str();
    const std::string csv = out.str();
    EXPECT_EQ(csv.rfind("ASCII,FREQ,CHANNEL ID,LOCK_OUT\r\n255,25.155,,0\r\n", 0), 0u);
    EXPECT_EQ(err.str(), "");

    const std::string file = dir.write("table.csv", csv).string();
    const std::string empty = test::makeDatabase(dir.file("empty.mdb"), {}).string();
    // The last field set true appends, which the message shows as "after the 0 it held". Importing
    // the exported text into an empty table must give the same 256 rows.
    ASSERT_EQ(run({Kind::ImportTable, empty, file, 1, true}), 0) << err.str();
    EXPECT_EQ(out.str(), "Imported 256 records into empty.mdb after the 0 it held.\n");
    EXPECT_EQ(test::tableRows(empty), test::tableRows(database));
}

TEST_F(ChannelCommandTest, BankCommandsUseTheDatabaseOfTheSettingsFile) {
    const std::string file = dir.write("cb.csv", "Location,Frequency\n1,26.965\n2,27.999\n").string();
    // A bank job with no database named takes the database from the settings file, and with none
    // there it stops with exit code 1.
    EXPECT_EQ(run({Kind::ImportBank, "", file, 3, false}), 1);
    EXPECT_EQ(err.str(),
              "qlm: " + settings.path().string() +
                  " names no database file; start QLM once and choose one, then the banks can match "
                  "its tags\n");

    ASSERT_TRUE(settings.WriteSetting("CONFIG", "MDB Filename", database));
    ASSERT_EQ(run({Kind::ImportBank, "", file, 3, false}), 0) << err.str();
    EXPECT_EQ(
        out.str(),
        "Imported 1 channel into BANK 3; 1 row skipped:\nline 3: 27.999 MHz is in no record of QLM4.mdb.\n");
    ASSERT_EQ(run({Kind::ExportBank, "", "", 3, false}), 0) << err.str();
    // A bank export writes the slot, the record's channel name and the frequency with six
    // decimals.
    EXPECT_NE(out.str().find("\r\n1,CB CH 1,26.965000,"), std::string::npos) << out.str();
}

// A refusal names its first ten reasons one a line and counts the rest, however long the file.
TEST_F(ChannelCommandTest, AFailureListsTenReasonsOneALineThenCountsTheRest) {
    std::string rows = "ASCII,FREQ\n";
    for (int i = 0; i < 25; ++i)
        rows += "x,27.000\n";
    const std::string many = dir.write("many.csv", rows).string();
    EXPECT_EQ(run({Kind::ImportTable, database, many, 1, false}), 1);
    std::string expected = "qlm: Nothing was imported into QLM4.mdb: 25 rows of " + many + " are rejected:\n";
    for (int line = 2; line < 12; ++line)
        expected +=
            "line " + std::to_string(line) + ": ASCII \"x\" is not a whole number from -32768 to 32767\n";
    EXPECT_EQ(err.str(), expected + "and 15 more.\n");
}

TEST_F(ChannelCommandTest, AFailureNamesItsReasonsOnStandardError) {
    const std::string file =
        dir.write("bad.csv", "ASCII,FREQ,CHANNEL ID,LOCK_OUT\n\"two\nlines\",27.000,,0\n").string();
    EXPECT_EQ(run({Kind::ImportTable, database, file, 1, false}), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "qlm: Nothing was imported into QLM4.mdb: 1 row of " + file +
                  " is rejected:\nline 2: ASCII \"two lines\" is not a whole number from -32768 to "
                  "32767.\n");
    // An export from a database file that does not exist fails with the file's name and the
    // reason.
    EXPECT_EQ(run({Kind::ExportTable, dir.file("none.mdb").string(), "", 1, false}), 1);
    EXPECT_EQ(err.str(), "qlm: Nothing was exported: none.mdb cannot be opened: the file does not exist.\n");
}

} // namespace
} // namespace qlm
