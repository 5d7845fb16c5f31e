/*
 * Checks the CSV export of logged hits. Hits go into a real activity log and are streamed back
 * with forEach into a HitCsv writer. The output is then parsed by a strict reader defined here, so
 * any quoting error makes the parse fail instead of shifting a field. Separate tests pin the
 * escaping of single cells and the UTC time text.
 */
#include "activity/ActivityLog.h"
#include "activity/HitCsv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace qlm::test {
namespace {

using activity::Hit;
using activity::HitCsv;
using Record = std::vector<std::string>;

// A strict reader after RFC 4180: records end in CRLF, a quoted field may hold commas, CRLF and doubled
// quotes, an unquoted field may hold no quote. Returns nothing on a text that breaks the rules.
std::optional<std::vector<Record>> readCsv(const std::string& text) {
    std::vector<Record> records;
    Record record;
    std::string field;
    std::size_t i = 0;
    // Closes the current field into the record and starts an empty one.
    const auto endField = [&] {
        record.push_back(field);
        field.clear();
    };
    while (i < text.size()) {
        // A quoted field runs to a lone quote. A doubled quote adds one quote, and text that ends
        // inside the quotes is rejected.
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            // An unquoted field stops at a comma or CR. A quote or a bare LF inside it breaks the
            // rules.
            while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                if (text[i] == '"' || text[i] == '\n')
                    return std::nullopt;
                field += text[i++];
            }
        }
        // After a field comes either a comma, which starts the next field, or exactly CRLF, which
        // ends the record. Anything else, such as text after a closing quote as in "a"b, gives
        // nothing back. The last record must end in CRLF too.
        if (i < text.size() && text[i] == ',') {
            endField();
            ++i;
            continue;
        }
        if (text.compare(i, 2, "\r\n") != 0)
            return std::nullopt;
        endField();
        records.push_back(std::move(record));
        record.clear();
        i += 2;
    }
    // An empty text gives zero records.
    return records;
}

TEST(HitCsv, AwkwardTextsComeBackWhole) {
    const std::vector<std::string> ids = {"plain",
                                          "comma, inside",
                                          "\"quoted\"",
                                          "say \"hi\", then go",
                                          "line\r\nbreak",
                                          "lone\nnewline",
                                          "Zürich ✓ 北京",
                                          "",
                                          " blanks ",
                                          "trailing,",
                                          "\"",
                                          "a\"\"b"};
    // Through the log and back, as the window exports it.
    TempDir dir;
    activity::ActivityLog log;
    ASSERT_TRUE(log.open(dir.file("activity.db"))) << log.error();
    // Odd rows get a channel, and rows 0, 3, 6 and 9 get a clip, so both the channel and clip
    // columns hold empty and filled cells.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        Hit hit;
        hit.startMs = 1'765'000'000'000 + static_cast<std::int64_t>(i) * 1000;
        hit.endMs = hit.startMs + 1234;
        hit.code = static_cast<std::int16_t>(i);
        hit.tag = "27.405";
        hit.channel = i % 2 ? "40" : "";
        hit.id = ids[i];
        hit.source = "BANK 1 slot " + std::to_string(i);
        hit.mode = activity::ScanMode::MemoScan;
        ASSERT_TRUE(log.write(hit));
        if (i % 3 == 0) {
            ASSERT_TRUE(log.setClip(log.lastRowid(), "/clips/" + ids[i] + ".flac"));
        }
    }
    std::ostringstream out;
    HitCsv csv(out);
    ASSERT_TRUE(log.forEach(activity::ActivityLog::kAll, [&](const Hit& hit) { csv.row(hit); }));

    const auto records = readCsv(out.str());
    ASSERT_TRUE(records.has_value()) << out.str();
    // One header record plus one record per hit.
    ASSERT_EQ(records->size(), ids.size() + 1);
    EXPECT_EQ((*records)[0], (Record{"start_utc", "end_utc", "duration_s", "code", "frequency", "channel",
                                     "id", "source", "mode", "clip"}));
    for (std::size_t row = 1; row < records->size(); ++row) {
        const Record& r = (*records)[row];
        ASSERT_EQ(r.size(), 10u) << "row " << row;
        // With 12 ids, record 1 holds the hit written last (i = 11) and record 12 holds the first
        // (i = 0).
        const std::size_t i = ids.size() - row; // newest first
        EXPECT_EQ(r[6], ids[i]);
        EXPECT_EQ(r[3], std::to_string(i));
        // The 1234 ms between start and end is written as seconds with three decimals.
        EXPECT_EQ(r[2], "1.234");
        EXPECT_EQ(r[7], "BANK 1 slot " + std::to_string(i));
        EXPECT_EQ(r[8], "memo scan");
        EXPECT_EQ(r[9], i % 3 == 0 ? "/clips/" + ids[i] + ".flac" : "");
    }
    // The last record is the first hit, so this is the start time written for it.
    EXPECT_EQ((*records)[ids.size()][0], "2025-12-06T05:46:40.000Z");
}

// A station ID from an imported table reaches a spreadsheet: what begins like a formula must stay text.
TEST(HitCsv, CellsThatBeginLikeAFormulaAreWrittenAsText) {
    // A leading =, +, -, @, tab or CR gets an apostrophe in front. When the cell also needs CSV
    // quoting because of a CR or a comma, the apostrophe goes inside the quotes. An = that is not
    // first, and the empty cell, are left as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"=a,b", "\"'=a,b\""},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(HitCsv::field(text), written) << text;
}

TEST(HitCsv, TimesAreUtcWithMilliseconds) {
    EXPECT_EQ(HitCsv::utcText(0), "1970-01-01T00:00:00.000Z");
    // At -1 ms the text shows the last millisecond of the previous second, so times before the
    // epoch round down, not toward zero.
    EXPECT_EQ(HitCsv::utcText(-1), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(HitCsv::utcText(1'797'203'804'123), "2026-12-13T23:16:44.123Z");
}

} // namespace
} // namespace qlm::test
