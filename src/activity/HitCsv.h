#pragma once

#include "activity/Hit.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace qlm::activity {

// Hits as CSV after RFC 4180: UTF-8, a header row, CRLF line ends, a field in double quotes when it holds a
// comma, a quote or a line break, and a quote inside doubled. A text that begins with =, +, -, @, a tab or a
// carriage return is written with a leading apostrophe, so that spreadsheets show it as text rather than
// run it as a formula.
class HitCsv {
public:
    static constexpr std::string_view kHeader =
        "start_utc,end_utc,duration_s,code,frequency,channel,id,source,mode,clip";

    explicit HitCsv(std::ostream& out);
    void row(const Hit& hit);

    // One text field, quoted where it must be.
    static std::string field(std::string_view text);
    // 2026-12-13T23:16:44.123Z
    static std::string utcText(std::int64_t ms);

private:
    std::ostream& out_;
};

} // namespace qlm::activity
