/*
 * Writes and reads the frequency table as CSV on top of CsvText. Reading finds columns by header
 * name, in any order and letter case, and requires ASCII and FREQ. It then checks each row on its
 * own. A row with the wrong field count, a bad ASCII code or a bad LOCK_OUT value goes to rejected
 * with its line. The other rows become FieldValues in file order.
 */
#include "channels/TableCsv.h"

#include "channels/CsvText.h"
#include "core/PlainText.h"
#include "freqdb/CodeText.h"

#include <array>
#include <optional>

namespace qlm {

namespace {

// kColumns is both the number of names and the size of the column-index array.
enum Column { kAscii, kFreq, kChnl, kLockOut, kColumns };
constexpr std::array<std::string_view, kColumns> kNames = {"ASCII", "FREQ", "CHANNEL ID", "LOCK_OUT"};

using text::trimmed;

// Header names as SQLite matches field names: letter case and surrounding blanks do not count.
bool sameName(std::string_view a, std::string_view b) { return text::sameIgnoringCase(trimmed(a), b); }

// 0 and 1 as written here; -1, yes/no and true/false as other databases and spreadsheets write them.
std::optional<bool> lockOutOf(std::string_view text) {
    text = trimmed(text);
    // A blank value is false, so an empty cell or a missing LOCK_OUT column leaves the record
    // unlocked. Any value not listed is refused.
    for (const std::string_view yes : {"1", "-1", "yes", "true"}) {
        if (sameName(text, yes))
            return true;
    }
    for (const std::string_view no : {"", "0", "no", "false"}) {
        if (sameName(text, no))
            return false;
    }
    return std::nullopt;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

void TableCsv::appendHeader(std::string& out) {
    out.append(kHeader);
    out.append("\r\n");
}

void TableCsv::appendRecord(std::string& out, const FreqRecord& record) {
    // LOCK_OUT is written as 1 or 0, values lockOutOf reads back.
    CsvText::appendRecord(out, {record.ascii, record.freq, record.chnl, record.lockOut ? "1" : "0"});
}

TableCsv::Rows TableCsv::read(std::string_view text, std::size_t maxRows) {
    Rows result;
    std::vector<CsvRecord> records;
    // maxRows counts rows below the header, and readAtMost refuses a longer text before any header
    // check.
    if (!CsvText::readAtMost(text, maxRows, records, result.error))
        return result;
    if (records.empty()) {
        result.error = "it holds no header row";
        return result;
    }

    const std::vector<std::string>& header = records.front().fields;
    std::array<std::optional<std::size_t>, kColumns> at{};
    for (std::size_t i = 0; i < header.size(); ++i) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            // The first column of a name wins. A repeated name is then an ordinary extra column
            // and is not read.
            if (!at[c] && sameName(header[i], kNames[c]))
                at[c] = i;
        }
    }
    // CHANNEL ID and LOCK_OUT may be left out; a list of codes and tags is a table.
    for (const Column needed : {kAscii, kFreq}) {
        if (!at[needed]) {
            result.error = "its header has no " + std::string(kNames[needed]) + " column (" +
                           std::string(kHeader) + " expected)";
            return result;
        }
    }

    result.rows.reserve(records.size() - 1);
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        const std::string where = "line " + std::to_string(record.line) + ": ";
        // Every row needs as many fields as the header, even when the extra fields lie in columns
        // that are not read.
        if (record.fields.size() != header.size()) {
            result.rejected.push_back(where + std::to_string(record.fields.size()) +
                                      " fields where the header has " + std::to_string(header.size()));
            continue;
        }
        // A column the header lacks reads as an empty string: with no CHANNEL ID, chnl is empty.
        const auto field = [&](Column c) -> const std::string& {
            static const std::string none;
            return at[c] ? record.fields[*at[c]] : none;
        };
        FieldValues values;
        const std::string& ascii = field(kAscii);
        // A blank ASCII cell means no code and is not checked; only a cell with text must parse.
        if (!trimmed(ascii).empty()) {
            values.code = codeOfText(ascii);
            if (!values.code) {
                result.rejected.push_back(where + "ASCII " + quoted(ascii) +
                                          " is not a whole number from -32768 to 32767");
                continue;
            }
        }
        const auto lockOut = lockOutOf(field(kLockOut));
        if (!lockOut) {
            result.rejected.push_back(where + "LOCK_OUT " + quoted(field(kLockOut)) + " is not 0 or 1");
            continue;
        }
        values.lockOut = *lockOut;
        // FREQ and CHANNEL ID are taken as written, blanks included, with no check of their text.
        values.freq = field(kFreq);
        values.chnl = field(kChnl);
        result.rows.push_back(std::move(values));
    }
    return result;
}

} // namespace qlm
