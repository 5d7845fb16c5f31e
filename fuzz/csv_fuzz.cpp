// The channel-list readers over any bytes: the table reader and the bank reader never crash, stay within
// their row limit, and a table row they accept is written and read back as the same values.
#include "channels/BankCsv.h"
#include "channels/TableCsv.h"
#include "channels/TableTags.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// This is the row cap given to both readers. The checks below abort if a reader's results exceed
// it: accepted plus rejected rows for the table, skipped rows for the bank.
constexpr std::size_t kMaxRows = 1000;

// The tag table for the bank reader is built once. It holds codes 30 to 74, each named by its
// number, with a frequency text that falls 10 per code: code 30 gives "27.405" and code 74 gives
// "26.965".
const qlm::TableTags& tags() {
    static const qlm::TableTags made = [] {
        qlm::TableTags t;
        for (int code = 30; code <= 74; ++code) {
            qlm::FreqRecord record;
            record.code = static_cast<std::int16_t>(code);
            record.ascii = std::to_string(code);
            const int khz = 26965 + (74 - code) * 10;
            record.freq = std::to_string(khz / 1000) + "." + std::to_string(khz % 1000);
            t.add(record);
        }
        return t;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const qlm::TableCsv::Rows rows = qlm::TableCsv::read(text, kMaxRows);
    if (rows.rows.size() + rows.rejected.size() > kMaxRows)
        std::abort();
    // The round trip runs only when the whole text read with no error and no rejected row. Each
    // accepted row goes back out as a record under a fresh header. The record's text name is the
    // code's number, or empty when the row has no code.
    if (rows.error.empty() && rows.rejected.empty()) {
        std::string again;
        qlm::TableCsv::appendHeader(again);
        for (const qlm::FieldValues& row : rows.rows) {
            qlm::FreqRecord record;
            record.ascii = row.code ? std::to_string(*row.code) : std::string();
            record.code = row.code;
            record.freq = row.freq;
            record.chnl = row.chnl;
            record.lockOut = row.lockOut;
            qlm::TableCsv::appendRecord(again, record);
        }
        // The rewritten text must read back cleanly, with as many rows as before, and each row
        // must keep the same code, frequency, channel and lock-out, in the same order.
        const qlm::TableCsv::Rows reread = qlm::TableCsv::read(again, kMaxRows);
        if (!reread.error.empty() || reread.rows.size() != rows.rows.size())
            std::abort();
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            const auto& a = rows.rows[i];
            const auto& b = reread.rows[i];
            if (a.code != b.code || a.freq != b.freq || a.chnl != b.chnl || a.lockOut != b.lockOut)
                std::abort();
        }
    }

    // The bank reader gets the same bytes, and its count of imported rows must lie between zero
    // and its number of slots.
    const qlm::BankCsv::Slots bank = qlm::BankCsv::read(text, tags(), "QLM4.mdb", kMaxRows);
    if (bank.imported < 0 || bank.imported > static_cast<int>(bank.slots.size()) ||
        bank.skipped.size() > kMaxRows)
        std::abort();
    return 0;
}
