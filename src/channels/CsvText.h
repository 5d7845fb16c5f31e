#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// One record of a CSV text: its fields and the line on which it starts (1 for the first line).
struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> fields;
};

// CSV as RFC 4180 writes it, read the way spreadsheets and CHIRP write it: UTF-8 with or without a
// byte-order mark, CRLF or LF line ends, fields in double quotes that may hold commas, line breaks and
// doubled quotes. Blank lines are passed over.
class CsvText {
public:
    // A record longer than this is refused: no channel list needs one, and a stray quote or a binary file
    // would otherwise run on to the end of a large file.
    static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

    // Splits text into records. On failure returns false with error naming the line and the fault
    // ("line 3: a quoted field is not closed"); records then holds the records read so far.
    static bool parse(std::string_view text, std::vector<CsvRecord>& records, std::string& error);
    // The same, one record at a time, so that a large file is never held as records all at once; each
    // returns false to stop there.
    static bool parse(std::string_view text, const std::function<bool(CsvRecord&&)>& each,
                      std::string& error);

    // parse, refusing a text of more than maxRows records below the first with error "it holds more than
    // <maxRows> rows", read no further than that.
    static bool readAtMost(std::string_view text, std::size_t maxRows, std::vector<CsvRecord>& records,
                           std::string& error);

    // Appends one record with its CRLF line end, quoting the fields that need it.
    static void appendRecord(std::string& out, const std::vector<std::string_view>& fields);
};

} // namespace qlm
