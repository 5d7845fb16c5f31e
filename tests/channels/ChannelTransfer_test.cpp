/*
 * Tests ChannelTransfer, which moves channels between a database table and a CSV file
 * (exportTable, importTable) and between a bank section of the settings file and a CHIRP-style CSV
 * (exportBank, importBank). Each call returns a TransferResult: ok, a message for the user, and,
 * for an export to an empty file name, the CSV text itself. The tests check that data survives a
 * round trip, that an import takes every row or none, and that a refused import leaves the
 * database and settings bytes unchanged. They also check the limit on how many problems are
 * listed, the cap of kMaxRecords rows, and that only regular files are read.
 */
#include "channels/ChannelTransfer.h"
#include "channels/CsvText.h"
#include "memory/BankSection.h"
#include "settings/SettingsFile.h"
#include "support/Child.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace qlm {
namespace {

namespace fs = std::filesystem;
using test::Row;

// The folder of stock CSV files, set for the build by the QLM_CHANNELS_TEST_DATA macro.
const fs::path kData = QLM_CHANNELS_TEST_DATA;

// Reads a whole file as raw bytes. The tests compare these bytes before and after a refused import
// to show nothing was written.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ChannelTransferTest : public ::testing::Test {
protected:
    test::TempDir dir;
    SettingsFile settings{dir.file("QLM4.INI")};
    ChannelTransfer transfer;
    std::string database = dir.file("QLM4.mdb").string();

    // Each test gets its own copy of the 256-record template, so writes never reach the template.
    ChannelTransferTest() { fs::copy_file(test::templateDatabase(), database); }

    std::string csv(const std::string& name, const std::string& text) {
        return dir.write(name, text).string();
    }
    std::string emptyTable(const std::string& name = "empty.mdb") {
        return test::makeDatabase(dir.file(name), {}).string();
    }
    // Every slot not listed is saved as an empty string, so the section holds exactly the given
    // slots.
    void fillBank(const std::string& section, const std::vector<std::pair<int, std::string>>& slots) {
        std::vector<std::string> texts(kBankSlots);
        for (const auto& [slot, text] : slots)
            texts[static_cast<std::size_t>(slot)] = text;
        ASSERT_TRUE(BankSection::save(settings, section, texts));
    }
};

// The awkward rows cover a negative ASCII, a comma with quotes, an embedded newline, non-ASCII
// UTF-8 text, and an empty FREQ with both lock-out values. Each source is exported to a file and
// to a string, which must match, and then imported into an empty table, which must end up with the
// same rows.
TEST_F(ChannelTransferTest, TableExportedAndImportedIntoAnEmptyTableGivesTheSameRows) {
    const std::string awkward =
        test::makeDatabase(dir.file("awkward.mdb"),
                           {
                               {74, "26.965", "CB CH 1", false},
                               {-3, "27.405", "comma, \"quotes\"", true},
                               {255, "25.155", "two\nlines", false},
                               {7, "27.000", "Cz\xC4\x99stotliwo\xC5\x9B\xC4\x87", true},
                               {8, "", "", false},
                           })
            .string();
    // Sets ASCII to NULL on the row with an empty FREQ, so a missing value must survive the round
    // trip too.
    test::execSql(awkward, R"(UPDATE "QLM4DX Freq" SET ASCII = NULL WHERE FREQ = '')");
    for (const std::string& source : {database, awkward}) {
        const std::string file = dir.file("table.csv").string();
        const TransferResult exported = transfer.exportTable(source, file);
        ASSERT_TRUE(exported.ok) << exported.message;
        EXPECT_EQ(transfer.exportTable(source, "").csv, bytesOf(file))
            << "standard output gets the same text";

        const std::string target = emptyTable("into-" + fs::path(source).filename().string());
        const TransferResult imported = transfer.importTable(file, target, false);
        ASSERT_TRUE(imported.ok) << imported.message;
        EXPECT_EQ(test::tableRows(target), test::tableRows(source));
    }
    EXPECT_EQ(transfer.exportTable(database, "").message, "Exported 256 records of QLM4.mdb.");
    const std::string text = transfer.exportTable(awkward, "").csv;
    // A field with a comma is quoted and its inner quotes are doubled, as in "comma, ""quotes""".
    EXPECT_EQ(text.substr(0, text.find("25.155")), "ASCII,FREQ,CHANNEL ID,LOCK_OUT\r\n74,26.965,CB CH "
                                                   "1,0\r\n-3,27.405,\"comma, \"\"quotes\"\"\",1\r\n255,");
}

// The header is matched by name regardless of case or order. TRUE reads as lock-out 1 and an empty
// field as 0, " 45 " is trimmed to 45, and the missing CHANNEL ID column leaves the name empty.
// Appending gives 4 rows, and replacing then leaves only the file's 2.
TEST_F(ChannelTransferTest, TableImportReplacesOrAppendsAndTakesTheFormsOthersWrite) {
    // Columns by name in any order, a byte-order mark, CRLF, lockouts as spreadsheets write them.
    const std::string file = csv("list.csv", "\xEF\xBB\xBF"
                                             "lock_out,FREQ,ascii\r\nTRUE,27.405,30\r\n,27.255, 45 \r\n");
    const std::string target =
        test::makeDatabase(dir.file("two.mdb"), {{1, "a", "x"}, {2, "b", "y"}}).string();

    TransferResult result = transfer.importTable(file, target, true);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "Imported 2 records into two.mdb after the 2 it held.");
    EXPECT_EQ(test::tableRows(target),
              (std::vector<std::string>{"1|a|x|0", "2|b|y|0", "30|27.405||1", "45|27.255||0"}));

    result = transfer.importTable(file, target, false);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "Imported 2 records into two.mdb in place of the 4 it held.");
    EXPECT_EQ(test::tableRows(target), (std::vector<std::string>{"30|27.405||1", "45|27.255||0"}));
}

// Row 'boom' breaks the table's CHECK constraint. In both replace and append mode, the message
// names the constraint and the database keeps its one row and its exact bytes, so rows 1 and 3 are
// not kept either.
TEST_F(ChannelTransferTest, TableTakesAllRowsOrNoneWhenTheFileRefusesOne) {
    // A constraint of the file's own refuses one row (triggers are off on QLM's connection).
    const std::string target = test::makeDatabase(dir.file("guarded.mdb"), {}).string();
    test::execSql(target, R"(DROP TABLE "QLM4DX Freq";
        CREATE TABLE "QLM4DX Freq" (ASCII INTEGER, FREQ TEXT CONSTRAINT noboom CHECK (FREQ <> 'boom'),
                                    "CHANNEL ID" TEXT, LOCK_OUT INTEGER NOT NULL DEFAULT 0);
        INSERT INTO "QLM4DX Freq" VALUES (1, 'a', 'x', 0))");
    const std::string file = csv("list.csv", "ASCII,FREQ\n1,27.000\n2,boom\n3,27.010\n");
    const std::string before = bytesOf(target);
    for (const bool append : {false, true}) {
        const TransferResult result = transfer.importTable(file, target, append);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message,
                  "Nothing was imported into guarded.mdb: the file refused the rows: CHECK constraint failed: noboom.");
        EXPECT_EQ(test::tableRows(target), std::vector<std::string>{"1|a|x|0"});
        EXPECT_EQ(bytesOf(target), before);
    }
}

// The bank export gives a header plus 5 rows in slot order 0, 5, 6, 50, 99, so records[2] is slot
// 5. Its name comes from the table record for 27.405, and the other columns are fixed defaults.
// Importing into BANK 2 replaces the whole bank, so its slot 3 is emptied.
TEST_F(ChannelTransferTest, BankExportedAndImportedIntoAnotherBankGivesTheSameSlots) {
    fillBank("BANK 1", {{0, "26.965"}, {5, "27.405"}, {6, "27.255"}, {99, "25.155"}, {50, "27.4050"}});
    const std::string file = dir.file("bank1.csv").string();
    const TransferResult exported = transfer.exportBank(settings, 1, database, file);
    ASSERT_TRUE(exported.ok) << exported.message;
    EXPECT_EQ(exported.message, "Exported 5 channels of BANK 1 to " + file + ".");

    std::vector<CsvRecord> records;
    std::string error;
    ASSERT_TRUE(CsvText::parse(bytesOf(file), records, error)) << error;
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].fields,
              (std::vector<std::string>{
                  "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
                  "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
                  "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"}));
    EXPECT_EQ(records[2].fields,
              (std::vector<std::string>{"5",    "CB CH 40", "27.405000", "",    "0.000000",   "",   "88.5",
                                        "88.5", "023",      "NN",        "023", "Tone->Tone", "AM", "5.00",
                                        "",     "50W",      "",          "",    "",           "",   ""}));

    fillBank("BANK 2", {{3, "27.000"}});
    const TransferResult imported = transfer.importBank(settings, 2, file, database);
    ASSERT_TRUE(imported.ok) << imported.message;
    EXPECT_EQ(imported.message, "Imported 5 channels into BANK 2.");
    // 27.4050 names the record tagged 27.405: the bank holds the table's own tag.
    BankSlots expected = BankSection::load(settings, "BANK 1");
    expected[50] = "27.405";
    EXPECT_EQ(BankSection::load(settings, "BANK 2"), expected);
}

// One stock file, with only the start of its expected message compared.
struct ChirpFile {
    std::string name;
    bool ok;
    std::string message; // the start of it
    std::size_t skipped;
    std::vector<std::pair<int, std::string>> slots; // some slots of BANK 2 afterwards
};

// The edited copy replaces the first three frequencies of the stock PL file with CB ones, one of
// them written with " MHz". Those three rows go in and the other 47 are skipped. A failed import
// leaves BANK 2 as it was, with slot 0 still 27.000. A successful one replaces it, emptying slots
// the file does not list, such as 0 and 41 for the CB list.
TEST_F(ChannelTransferTest, ChirpStockFilesAndACbListImportWithTheirSkipsReported) {
    std::string pl = bytesOf(kData / "PL Calling Frequencies and Simplex.csv");
    // A copy whose first three rows name CB frequencies: the full current column set with UTF-8 comments.
    for (const auto& [from, to] :
         {std::pair{"144.500000", "26.965000"}, {"144.800000", "27.405"}, {"144.950000", "27.255 MHz"}})
        pl.replace(pl.find(from), std::string(from).size(), to);
    const std::string plCb = csv("PL on CB.csv", pl);

    const std::vector<ChirpFile> cases = {
        {"CB 40 Channels.csv",
         true,
         "Imported 40 channels into BANK 2; 2 rows skipped:\nline 44: 27.999 MHz is in no record of QLM4.mdb"
         "\nline 45: location 120 is outside 0-99.",
         2,
         {{0, ""}, {1, "26.965"}, {19, "27.185"}, {23, "27.255"}, {24, "27.235"}, {40, "27.405"}, {41, ""}}},
        {"US Calling Frequencies.csv",
         false,
         "Nothing was imported into BANK 2: no row of " + (kData / "US Calling Frequencies.csv").string() +
             " could be used, so the bank stays as it was; 4 rows skipped:\nline 2: 52.525 MHz is in no "
             "record of "
             "QLM4.mdb\nline 3: 146.520 MHz",
         4,
         {{0, "27.000"}, {1, ""}}},
        {"PL Calling Frequencies and Simplex.csv",
         false,
         "Nothing was imported into BANK 2: no row of ",
         50,
         {{0, "27.000"}}},
        {plCb,
         true,
         "Imported 3 channels into BANK 2; 47 rows skipped:\nline 5: 145.375 MHz is in no record",
         47,
         {{0, "26.965"}, {1, "27.405"}, {2, "27.255"}, {3, ""}}},
    };
    for (const ChirpFile& c : cases) {
        SCOPED_TRACE(c.name);
        fillBank("BANK 2", {{0, "27.000"}});
        const std::string before = bytesOf(settings.path());
        // The edited copy's name is already an absolute path, so it is used as it stands; stock
        // names are looked up under kData.
        const fs::path file = fs::path(c.name).is_absolute() ? fs::path(c.name) : kData / c.name;
        const TransferResult result = transfer.importBank(settings, 2, file.string(), database);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.message.substr(0, c.message.size()), c.message) << result.message;
        EXPECT_NE(result.message.find(std::to_string(c.skipped) + " rows skipped"), std::string::npos)
            << result.message;
        const BankSlots slots = BankSection::load(settings, "BANK 2");
        for (const auto& [slot, text] : c.slots)
            EXPECT_EQ(slots[static_cast<std::size_t>(slot)], text) << "slot " << slot;
        // A refused bank import must not rewrite the settings file at all, so even its bytes are
        // unchanged.
        if (!c.ok) {
            EXPECT_EQ(bytesOf(settings.path()), before);
        }
    }
}

// One malformed input and the exact message it must produce.
struct BadFile {
    std::string what;
    std::string text;    // written to bad.csv; "<none>" for no file, "<folder>" for a folder
    bool bank;           // into BANK 2, else into the table
    std::string message; // {} stands for the file's path
};

// Every case must fail with its exact message and leave both the settings file and the database
// byte for byte as they were, whether it targets BANK 2 or the table.
TEST_F(ChannelTransferTest, BadFilesAreRefusedAndChangeNothing) {
    const std::string header = "ASCII,FREQ,CHANNEL ID,LOCK_OUT\n";
    const std::string chirp = "Location,Name,Frequency,Mode\n";
    const std::string table = "Nothing was imported into QLM4.mdb: ";
    const std::string bank = "Nothing was imported into BANK 2: ";
    const std::vector<BadFile> cases = {
        {"missing", "<none>", false, table + "{} does not exist."},
        {"folder", "<folder>", true, bank + "{} is a folder, not a CSV file."},
        {"empty", "", false, table + "{} is empty."},
        {"only blank lines", "\r\n\n", true, bank + "{}: it holds no header row."},
        {"header only", header, false, table + "{} holds no rows below its header."},
        {"no FREQ column", "ASCII,TAG\n1,27.000\n", false,
         table + "{}: its header has no FREQ column (ASCII,FREQ,CHANNEL ID,LOCK_OUT expected)."},
        {"no Frequency column", "Location,Name\n1,x\n", true,
         bank +
             "{}: its header has no Frequency column (a CHIRP CSV file starts Location,Name,Frequency,...)."},
        {"a table file as a bank", header + "30,27.405,,0\n", true,
         bank +
             "{}: its header has no Location column (a CHIRP CSV file starts Location,Name,Frequency,...)."},
        {"unterminated quote", header + "1,27.000,\"open,0\n2,27.010,b,0\n", false,
         table + "{}: line 2: a quoted field is not closed."},
        {"10 MB line", chirp + "1,a," + std::string(10 << 20, '7') + ",AM\n", true,
         bank + "{}: line 2: is longer than 65536 bytes."},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false,
         table + "{}: line 1: holds bytes that are not UTF-8 text."},
        {"Latin-1 text", header + "1,27.000,Cz\xEAstotliwo\xB6\xE6,0\n", false,
         table + "{}: line 2: holds bytes that are not UTF-8 text."},
        {"bad rows", header + "1,27.000,a,0\nx,27.010,b,0\n70000,27.020,c,0\n4,27.030,d,maybe\n5,27.040\n",
         false,
         table + "4 rows of {} are rejected:\nline 3: ASCII \"x\" is not a whole number from -32768 to 32767"
                 "\nline 4: ASCII \"70000\" is not a whole number from -32768 to 32767"
                 "\nline 5: LOCK_OUT \"maybe\" is not 0 or 1\nline 6: 2 fields where the header has 4."},
        {"no usable bank row", chirp + "100,a,27.405,AM\n-1,b,27.405,AM\nx,c,27.405,AM\n1,d,27.4x,AM\n2,e\n",
         true,
         bank +
             "no row of {} could be used, so the bank stays as it was; 5 rows skipped:\n"
             "line 2: location 100 is outside 0-99\nline 3: location -1 is outside 0-99"
             "\nline 4: location \"x\" is no whole number\nline 5: frequency \"27.4x\" is no frequency in MHz"
             "\nline 6: 2 fields where the header has 4."},
    };
    // BANK 2 holds data beforehand, so any write to it would show up in the settings bytes.
    fillBank("BANK 2", {{0, "27.000"}, {1, "27.405"}});
    const std::string settingsBefore = bytesOf(settings.path());
    const std::string tableBefore = bytesOf(database);
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.file("bad.csv").string();
        // Removes the previous case's file or folder, so each case starts from nothing at that
        // path.
        fs::remove_all(file);
        if (c.text == "<folder>")
            fs::create_directory(file);
        else if (c.text != "<none>")
            csv("bad.csv", c.text);
        const TransferResult result = c.bank ? transfer.importBank(settings, 2, file, database)
                                             : transfer.importTable(file, database, false);
        EXPECT_FALSE(result.ok);
        std::string expected = c.message;
        // Puts the real file path in place of "{}".
        expected.replace(expected.find("{}"), 2, file);
        EXPECT_EQ(result.message, expected);
        EXPECT_EQ(bytesOf(settings.path()), settingsBefore);
        EXPECT_EQ(bytesOf(database), tableBefore);
    }
}

// A text file named like a database is refused as not a database file. A bank import with an empty
// database name is refused before any row is matched.
TEST_F(ChannelTransferTest, AnUnusableDatabaseIsNamed) {
    const std::string junk = csv("junk.mdb", "not a database at all, just text that is long enough to look");
    EXPECT_EQ(transfer.exportTable(junk, "").message,
              "Nothing was exported: junk.mdb cannot be opened: it is not a database file.");
    EXPECT_EQ(transfer.importBank(settings, 3, csv("x.csv", "Location,Frequency\n1,27.405\n"), "").message,
              "Nothing was imported into BANK 3: no database file is named.");
}

// A limit of 2 lists two problems and counts the third as "and 1 more".
TEST_F(ChannelTransferTest, ALongListOfProblemsIsCountedPastTheLimit) {
    const ChannelTransfer window(2);
    const std::string file = csv("bad.csv", "ASCII,FREQ\nx,1\ny,2\nz,3\n");
    EXPECT_EQ(
        window.importTable(file, database, false).message,
        "Nothing was imported into QLM4.mdb: 3 rows of " + file +
            " are rejected:\nline 2: ASCII \"x\" is not a whole number from -32768 to 32767\nline 3: ASCII "
            "\"y\" is not a whole number from -32768 to 32767\nand 1 more.");
}

// A pipe with no writer, or a device, would hold the program (and the window) for as long as nobody writes.
TEST_F(ChannelTransferTest, OnlyARegularFileIsReadAndNothingWaitsForAWriter) {
    // Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends. So the
    // checks run in a child process, where alarm(10) ends the child rather than the test run if a
    // read hangs. The child returns an empty string when both imports refuse both paths.
    const std::string fifo = dir.file("list.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string before = bytesOf(database);
    const std::string failure = test::runInChild([&]() -> std::string {
        ::alarm(10);
        SettingsFile ini(dir.file("QLM4.INI"));
        for (const std::string& file : {fifo, std::string("/dev/zero")}) {
            const std::string says = file + " is no regular file";
            if (transfer.importTable(file, database, false).message.find(says) == std::string::npos)
                return "the table import of " + file + " was not refused";
            if (transfer.importBank(ini, 1, file, database).message.find(says) == std::string::npos)
                return "the bank import of " + file + " was not refused";
        }
        return "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(bytesOf(database), before);
}

// More records than the window opens in about a second: refused before the table is touched, and the
// parse stops there rather than holding every row of the file.
TEST_F(ChannelTransferTest, AnImportOverTheRecordLimitIsRefusedBeforeAnythingIsWritten) {
    // kMaxRecords + 1 rows is one too many, and the import is refused before the table is written.
    std::string text = "ASCII,FREQ\n";
    for (std::size_t i = 0; i <= ChannelTransfer::kMaxRecords; ++i)
        text += "1,27.000\n";
    const std::string file = csv("huge.csv", text);
    const std::string before = bytesOf(database);
    const std::string limit = std::to_string(ChannelTransfer::kMaxRecords);
    EXPECT_EQ(transfer.importTable(file, database, false).message,
              "Nothing was imported into QLM4.mdb: " + file + ": it holds more than " + limit +
                  " rows, more records than QLM opens in about a second.");
    EXPECT_EQ(bytesOf(database), before);

    // 256 held and enough appended to pass the limit.
    text = "ASCII,FREQ\n";
    // kMaxRecords - 100 rows alone fit, but appending them to the 256 already held exceeds the
    // limit because 256 is more than 100.
    for (std::size_t i = 0; i + 100 < ChannelTransfer::kMaxRecords; ++i)
        text += "1,27.000\n";
    EXPECT_EQ(transfer.importTable(csv("more.csv", text), database, true).message,
              "Nothing was imported into QLM4.mdb: it holds 256 records, and " +
                  std::to_string(ChannelTransfer::kMaxRecords - 100) + " more would make more than " + limit +
                  ", more records than QLM opens in about a second.");
    EXPECT_EQ(bytesOf(database), before);

    // A bank file over the row limit is refused on its count alone, before any location or
    // frequency is checked, and the settings file is left untouched.
    std::string bank = "Location,Frequency\n";
    for (std::size_t i = 0; i <= ChannelTransfer::kMaxRecords; ++i)
        bank += "1,27.405\n";
    const std::string ini = bytesOf(settings.path());
    EXPECT_EQ(transfer.importBank(settings, 1, csv("bank.csv", bank), database).message,
              "Nothing was imported into BANK 1: " + dir.file("bank.csv").string() + ": it holds more than " +
                  limit + " rows.");
    EXPECT_EQ(bytesOf(settings.path()), ini);
}

} // namespace
} // namespace qlm
