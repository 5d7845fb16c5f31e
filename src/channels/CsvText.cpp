/*
 * Reads and writes CSV text. parse drops a leading byte-order mark and checks the whole text for
 * UTF-8 and NUL bytes before reading any field. It then walks the text once, building each record
 * field by field and handing it to a callback that may stop the walk. The vector overload and
 * readAtMost are both such callbacks. A record longer than kMaxRecordBytes ends the parse with an
 * error. appendRecord is the writing side and quotes only fields that would otherwise split.
 */
#include "channels/CsvText.h"

#include <algorithm>
#include <cstdint>

namespace qlm {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not UTF-8.
std::size_t utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    // Bytes below 0x80 are one-byte sequences, although checkText asks only at bytes of 0x80 and
    // above.
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // low and high bound the second byte only. They narrow for the lead bytes whose second byte
    // decides overlong forms, surrogates or code points that are too large. Every later byte keeps
    // the plain continuation range 0x80 to 0xBF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        // Continuation bytes, 0xC0 and 0xC1 (overlong two-byte forms), and 0xF5 and above never
        // start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is refused rather than read past the end.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

std::string onLine(std::size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// Checks that the text is UTF-8 without NUL bytes; error names the first line that is not.
bool checkText(std::string_view text, std::string& error) {
    // Newlines are counted so that the error can name a line. The UTF-8 branch skips a whole
    // sequence, so its continuation bytes are never taken as lead bytes.
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '\0') {
            error = onLine(line, "holds a NUL byte; this is no text file");
            return false;
        } else if (static_cast<std::uint8_t>(c) >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            if (length == 0) {
                error = onLine(line, "holds bytes that are not UTF-8 text");
                return false;
            }
            i += length;
            continue;
        }
        ++i;
    }
    return true;
}

// Leading and trailing blanks are written bare; only a comma, a quote or a line end forces quotes.
bool needsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n") != std::string_view::npos; }

} // namespace

// The callback never stops the walk, so records ends with everything read before any failure.
bool CsvText::parse(std::string_view text, std::vector<CsvRecord>& records, std::string& error) {
    return parse(
        text,
        [&records](CsvRecord&& record) {
            records.push_back(std::move(record));
            return true;
        },
        error);
}

bool CsvText::parse(std::string_view text, const std::function<bool(CsvRecord&&)>& each, std::string& error) {
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    if (!checkText(text, error))
        return false;

    const std::size_t size = text.size();
    std::size_t i = 0;
    std::size_t line = 1;
    while (i < size) {
        // Length is measured from recordStart. recordLine is the line an error reports, even after
        // quoted fields have carried the record over several lines.
        const std::size_t recordStart = i;
        const std::size_t recordLine = line;
        CsvRecord record{recordLine, {}};
        std::string field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            field.clear();
            // Each pass takes the text up to the next quote. A quote followed by another quote is
            // one literal quote, and the scan goes on: "a""b" gives a"b.
            if (i < size && text[i] == '"') {
                ++i;
                for (;;) {
                    const std::size_t quote = text.find('"', i);
                    if (quote == std::string_view::npos) {
                        error = onLine(recordLine, "a quoted field is not closed");
                        return false;
                    }
                    const std::string_view part = text.substr(i, quote - i);
                    // Line breaks inside quotes still advance the count, so later errors name the
                    // right line.
                    line += static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n'));
                    field.append(part);
                    i = quote + 1;
                    // Past the limit the loop stops early, so the length error below is reported
                    // rather than whatever follows the quote.
                    if (i - recordStart > kMaxRecordBytes)
                        break;
                    if (i < size && text[i] == '"') {
                        field.push_back('"');
                        ++i;
                        continue;
                    }
                    break;
                }
                // After a closing quote only a comma, a line end or the end of the text may
                // follow. A record already too long is left to the length error.
                if (i < size && text[i] != ',' && text[i] != '\r' && text[i] != '\n' &&
                    i - recordStart <= kMaxRecordBytes) {
                    error = onLine(line, "text follows the closing quote of a field");
                    return false;
                }
            } else {
                // An unquoted field runs to the next comma or line end; quotes inside it are kept
                // as written.
                const std::size_t stop = std::min(text.find_first_of(",\r\n", i), size);
                field.assign(text.substr(i, stop - i));
                i = stop;
            }
            // Measured from the record's first byte, so many short fields are caught as well as
            // one long one.
            if (i - recordStart > kMaxRecordBytes) {
                error = onLine(recordLine, "is longer than " + std::to_string(kMaxRecordBytes) + " bytes");
                return false;
            }
            record.fields.push_back(std::move(field));
            if (i >= size) {
                endOfRecord = true;
            } else if (text[i] == ',') {
                ++i;
            } else {
                // CRLF, LF, or a lone CR as old spreadsheets on other systems end lines.
                if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
                    ++i;
                ++i;
                ++line;
                endOfRecord = true;
            }
        }
        // An empty line parses as one empty field and is skipped. A line holding only "" is
        // skipped the same way.
        const bool blank = record.fields.size() == 1 && record.fields[0].empty();
        // A callback returning false ends the parse as a success; the caller keeps its own reason
        // for stopping.
        if (!blank && !each(std::move(record)))
            return true;
    }
    return true;
}

bool CsvText::readAtMost(std::string_view text, std::size_t maxRows, std::vector<CsvRecord>& records,
                         std::string& error) {
    bool tooMany = false;
    const bool parsed = parse(
        text,
        [&](CsvRecord&& record) {
            // With maxRows 2, records holds 3 (header and two rows) when the fourth record
            // arrives, 3 > 2, so it is refused and the walk stops.
            tooMany = records.size() > maxRows; // the header and maxRows rows are in
            if (!tooMany)
                records.push_back(std::move(record));
            return !tooMany;
        },
        error);
    // A parse error keeps its own message; only a clean stop for size is worded as too many rows.
    if (parsed && tooMany)
        error = "it holds more than " + std::to_string(maxRows) + " rows";
    return parsed && !tooMany;
}

void CsvText::appendRecord(std::string& out, const std::vector<std::string_view>& fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first)
            out.push_back(',');
        first = false;
        if (!needsQuotes(field)) {
            out.append(field);
            continue;
        }
        out.push_back('"');
        // Each quote inside the field is doubled, the form parse reads back as one quote.
        for (const char c : field) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
    }
    out.append("\r\n");
}

} // namespace qlm
