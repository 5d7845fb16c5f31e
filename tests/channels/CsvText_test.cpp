/*
 * Tests the CSV reader and writer and the frequency-text parser. parse must accept the line
 * endings, quoting and multi-line fields found in spreadsheet exports, and report each record with
 * the line it starts on. It must refuse malformed or non-text input with a message that names the
 * line. Text built with appendRecord must parse back to the same fields. The Megahertz cases fix
 * which frequency spellings become whole hertz and which give no value, and how hertz are printed.
 */
#include "channels/CsvText.h"
#include "channels/Megahertz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qlm {
namespace {

using Fields = std::vector<std::string>;

// One accepted input: the text, and every record it must yield, each paired with the 1-based line
// where that record starts.
struct Good {
    std::string text;
    std::vector<std::pair<std::size_t, Fields>> records; // line, fields
};

TEST(CsvText, ReadsWhatSpreadsheetsAndChirpWrite) {
    const std::vector<Good> cases = {
        {"a,b\nc,d\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a,b\rc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"\xEF\xBB\xBF"
         "a,b\n",
         {{1, {"a", "b"}}}},
        {"a,,\n", {{1, {"a", "", ""}}}},
        {"\"x, y\",\"say \"\"hi\"\"\"\n", {{1, {"x, y", "say \"hi\""}}}},
        {"\"two\nlines\",z\nnext\n", {{1, {"two\nlines", "z"}}, {3, {"next"}}}},
        {"a\n\n\r\nb", {{1, {"a"}}, {4, {"b"}}}},
        {"caf\xC3\xA9,\xE2\x82\xAC\n", {{1, {"caf\xC3\xA9", "\xE2\x82\xAC"}}}},
        {"in\"side,x\n", {{1, {"in\"side", "x"}}}},
    };
    for (const Good& c : cases) {
        std::vector<CsvRecord> records;
        std::string error;
        // ASSERT ends the test at the first failing case, so the per-record loop never indexes a
        // result of the wrong size.
        ASSERT_TRUE(CsvText::parse(c.text, records, error)) << c.text << ": " << error;
        ASSERT_EQ(records.size(), c.records.size()) << c.text;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].line, c.records[i].first) << c.text;
            EXPECT_EQ(records[i].fields, c.records[i].second) << c.text;
        }
    }
}

TEST(CsvText, RefusesWhatIsNoCsvTextNamingTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a,b\n\"open,c\nd\n", "line 2: a quoted field is not closed"},
        {"a\n\"x\"y,z\n", "line 2: text follows the closing quote of a field"},
        {std::string("a\nb\0c\n", 6), "line 2: holds a NUL byte; this is no text file"},
        {"a\n\nb\xFF\xFE\n", "line 3: holds bytes that are not UTF-8 text"},
        {"a\n\xC3(\n", "line 2: holds bytes that are not UTF-8 text"},
        {"a\n\xED\xA0\x80\n", "line 2: holds bytes that are not UTF-8 text"}, // a surrogate
        {"a\n" + std::string(10 << 20, 'x') + "\n", "line 2: is longer than 65536 bytes"},
        {"a\n\"" + std::string(70000, 'x') + "\"\n", "line 2: is longer than 65536 bytes"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<CsvRecord> records;
        std::string error;
        EXPECT_FALSE(CsvText::parse(text, records, error)) << message;
        EXPECT_EQ(error, message);
    }
}

// Fields with commas, quotes or line breaks must come out quoted with inner quotes doubled. Empty
// and blank-padded fields stay bare, and each record ends with CRLF.
TEST(CsvText, WrittenRecordsReadBackAlike) {
    const std::vector<Fields> records = {
        {"plain", "", "with, comma", "with \"quotes\"", "two\r\nlines", " blanks "}, {"", ""}, {"\xC3\xA9"}};
    std::string text;
    for (const Fields& fields : records)
        CsvText::appendRecord(text, {fields.begin(), fields.end()});
    // The CRLF inside "two\r\nlines" is followed by a letter, so the first "\r\n," is the end of
    // record one, followed by the empty first field of the second record.
    EXPECT_EQ(text.substr(0, text.find("\r\n,")),
              "plain,,\"with, comma\",\"with \"\"quotes\"\"\",\"two\r\nlines\", blanks ");
    // The last four bytes are the two-byte final field plus the record's CRLF.
    EXPECT_EQ(text.substr(text.size() - 4), "\xC3\xA9\r\n");
    std::vector<CsvRecord> read;
    std::string error;
    ASSERT_TRUE(CsvText::parse(text, read, error)) << error;
    ASSERT_EQ(read.size(), records.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].fields, records[i]);
}

// Accepted spellings include surrounding blanks, a bare leading point and a MHz or kHz unit:
// "27405 kHz" and "27.405" both give 27405000 Hz. A value under one hertz, a sign, a second point,
// a comma or a value too large gives no result.
TEST(Megahertz, ReadsFrequenciesAsChirpDoes) {
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"27.405", 27'405'000},
        {"27.405000", 27'405'000},
        {" 476.425 ", 476'425'000},
        {"27", 27'000'000},
        {".5", 500'000},
        {"146.52 MHz", 146'520'000},
        {"27405 kHz", 27'405'000},
        {"0.0000001", std::nullopt},
        {"", std::nullopt},
        {"-27.405", std::nullopt},
        {"27.4.05", std::nullopt},
        {"27,405", std::nullopt},
        {"abc", std::nullopt},
        {".", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, hertz] : cases)
        EXPECT_EQ(Megahertz::hertz(text), hertz) << text;
    // sixDecimals pads to six places. In these cases shortText shows at least three decimals and
    // more only when nonzero digits need them, as in 462.5625.
    EXPECT_EQ(Megahertz::sixDecimals(27'405'000), "27.405000");
    EXPECT_EQ(Megahertz::shortText(27'999'000), "27.999");
    EXPECT_EQ(Megahertz::shortText(462'562'500), "462.5625");
    EXPECT_EQ(Megahertz::shortText(27'000'000), "27.000");
}

} // namespace
} // namespace qlm
