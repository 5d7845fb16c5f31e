#pragma once

#include "freqdb/FreqRecord.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// The frequency table as CSV: a header row ASCII,FREQ,CHANNEL ID,LOCK_OUT, then one row per record in
// table order. The ASCII field is written as the file holds it (empty for none), LOCK_OUT as 0 or 1.
class TableCsv {
public:
    static constexpr std::string_view kHeader = "ASCII,FREQ,CHANNEL ID,LOCK_OUT";

    static void appendHeader(std::string& out);
    static void appendRecord(std::string& out, const FreqRecord& record);

    // What a CSV text holds for the table. When the text itself is refused (not CSV, no header, the
    // header lacks ASCII or FREQ), error says why. Otherwise rows holds the good rows in file order and
    // rejected one entry per bad row, "line 7: ...".
    struct Rows {
        std::string error;
        std::vector<FieldValues> rows;
        std::vector<std::string> rejected;
    };
    // A text of more than maxRows rows is refused, read no further than that.
    static Rows read(std::string_view text,
                     std::size_t maxRows = std::numeric_limits<std::size_t>::max() - 1);
};

} // namespace qlm
