/*
 * Converts a bank's slots to and from CHIRP's generic CSV layout, using TableTags to map a slot's
 * frequency tag to its record ID when writing, and a parsed frequency back to a table tag when
 * reading. Writing emits the header and then one row per non-empty slot. Reading skips comment
 * lines, takes the first other record as the header, finds Location and Frequency by name, and
 * checks each later row in turn. A row that fails a check is listed in skipped rather than failing
 * the read.
 */
#include "channels/BankCsv.h"

#include "channels/CsvText.h"
#include "channels/Megahertz.h"
#include "channels/TableTags.h"
#include "core/PlainText.h"
#include "core/TextNumber.h"

#include <optional>

namespace qlm {

namespace {

using text::trimmed;

// Header names are compared after trimming, so " Frequency" matches; the first matching column
// wins.
std::optional<std::size_t> columnOf(const std::vector<std::string>& header, std::string_view name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (trimmed(header[i]) == name)
            return i;
    }
    return std::nullopt;
}

// CHIRP keeps lines whose first field starts with '#' as comments, before the header and among the rows.
bool isComment(const CsvRecord& record) {
    // A record with no fields, or with an empty first field, is no comment.
    return !record.fields.empty() && !record.fields[0].empty() && record.fields[0][0] == '#';
}

// The text is not escaped; it is used only in messages.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

std::string BankCsv::write(const BankSlots& slots, const TableTags& table,
                           std::vector<std::string>& skipped) {
    std::string out;
    CsvText::appendRecord(out, {kColumns.begin(), kColumns.end()});
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        const std::string& tag = slots[slot];
        // Empty slots are left out, so rows follow slot number and gaps are simply absent.
        if (tag.empty())
            continue;
        const auto hertz = Megahertz::hertz(tag);
        if (!hertz) {
            skipped.push_back("slot " + std::to_string(slot) + ": " + quoted(tag) +
                              " is no frequency in MHz");
            continue;
        }
        // A tag missing from the table still writes its row, with an empty Name.
        const std::string* id = table.idOf(tag);
        const std::string location = std::to_string(slot);
        const std::string frequency = Megahertz::sixDecimals(*hertz);
        CsvText::appendRecord(out, {location,   id ? *id : std::string_view(),
                                    frequency,  "",
                                    "0.000000", "",
                                    "88.5",     "88.5",
                                    "023",      "NN",
                                    "023",      "Tone->Tone",
                                    "AM",       "5.00",
                                    "",         "50W",
                                    "",         "",
                                    "",         "",
                                    ""});
    }
    return out;
}

BankCsv::Slots BankCsv::read(std::string_view text, const TableTags& table, const std::string& tableName,
                             std::size_t maxRows) {
    Slots result;
    std::vector<CsvRecord> records;
    // A refusal by readAtMost returns with whatever it put in result.error.
    if (!CsvText::readAtMost(text, maxRows, records, result.error))
        return result;
    std::size_t first = 0;
    while (first < records.size() && isComment(records[first]))
        ++first;
    if (first == records.size()) {
        result.error = "it holds no header row";
        return result;
    }
    const std::vector<std::string>& header = records[first].fields;
    const auto location = columnOf(header, "Location");
    const auto frequency = columnOf(header, "Frequency");
    // Location is checked before Frequency, so only the first missing column is named.
    for (const auto& [column, name] : {std::pair{location, "Location"}, std::pair{frequency, "Frequency"}}) {
        if (!column) {
            result.error = "its header has no " + std::string(name) + " column (a CHIRP CSV file starts " +
                           "Location,Name,Frequency,...)";
            return result;
        }
    }

    std::array<std::size_t, kBankSlots> takenBy{}; // the line that filled each slot, 0 for none
    for (std::size_t r = first + 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (isComment(record))
            continue;
        const std::string where = "line " + std::to_string(record.line) + ": ";
        const auto skip = [&](const std::string& why) { result.skipped.push_back(where + why); };
        // Like CHIRP: a short row is refused even when the columns we read are there.
        if (record.fields.size() < header.size()) {
            skip(std::to_string(record.fields.size()) + " fields where the header has " +
                 std::to_string(header.size()));
            continue;
        }
        const std::string& locationText = record.fields[*location];
        // The result is range-checked next, so a negative location is reported as outside the
        // range rather than as no number.
        const auto slot = wholeNumber(locationText);
        if (!slot) {
            skip("location " + quoted(locationText) + " is no whole number");
            continue;
        }
        if (*slot < 0 || *slot >= kBankSlots) {
            skip("location " + std::to_string(*slot) + " is outside 0-99");
            continue;
        }
        const std::string& frequencyText = record.fields[*frequency];
        const auto hertz = Megahertz::hertz(frequencyText);
        if (!hertz) {
            skip("frequency " + quoted(frequencyText) + " is no frequency in MHz");
            continue;
        }
        // A frequency is taken only when it matches a record of the table; the slot then holds
        // that record's tag, not the text from the file.
        const std::string* tag = table.tagOf(*hertz);
        if (!tag) {
            skip(Megahertz::shortText(*hertz) + " MHz is in no record of " + tableName);
            continue;
        }
        const auto index = static_cast<std::size_t>(*slot);
        // When two rows name the same location, the earlier one keeps it and each later one is
        // skipped, naming the line that took it.
        if (takenBy[index] != 0) {
            skip("location " + std::to_string(*slot) + " is taken by line " + std::to_string(takenBy[index]));
            continue;
        }
        takenBy[index] = record.line;
        result.slots[index] = *tag;
        ++result.imported;
    }
    return result;
}

} // namespace qlm
