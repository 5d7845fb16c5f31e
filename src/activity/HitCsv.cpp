/*
 * Writes hits to a stream as CSV: the constructor emits the header, each row call adds one
 * CRLF-terminated line, and field and utcText shape the text cells and timestamps.
 */
#include "activity/HitCsv.h"

#include "core/UtcTime.h"

#include <cstdio>
#include <ctime>

namespace qlm::activity {

// The header goes out at construction, so an export with no hits still has it.
HitCsv::HitCsv(std::ostream& out) : out_(out) { out_ << kHeader << "\r\n"; }

std::string HitCsv::field(std::string_view text) {
    // A spreadsheet runs a cell that begins like a formula; a leading apostrophe makes it text. A station
    // ID comes from a table anyone may have written.
    std::string cell;
    // The apostrophe is added before the quoting check, so "-5" becomes '-5 and "=a,b" becomes
    // "'=a,b" in quotes.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        cell = "'";
    cell += text;
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        // Doubling each quote: a"b is written as "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string HitCsv::utcText(std::int64_t ms) {
    const auto [parts, millis] = utcTime(ms);
    char text[80];
    // struct tm counts years from 1900 and months from 0, hence the offsets.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
    return text;
}

void HitCsv::row(const Hit& hit) {
    char duration[32];
    const auto ms = hit.durationMs();
    // Seconds with three decimals: 1234 ms gives "1.234"; durationMs already turned a negative
    // span into 0.
    std::snprintf(duration, sizeof duration, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    // The mode goes out unquoted because modeName only returns fixed names without commas or
    // quotes.
    out_ << utcText(hit.startMs) << ',' << utcText(hit.endMs) << ',' << duration << ',' << hit.code << ','
         << field(hit.tag) << ',' << field(hit.channel) << ',' << field(hit.id) << ',' << field(hit.source)
         << ',' << modeName(hit.mode) << ',' << field(hit.clip) << "\r\n";
}

} // namespace qlm::activity
