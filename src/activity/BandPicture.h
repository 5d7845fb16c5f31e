#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qlm::activity {

class ActivityLog;

// The spans the activity view offers.
enum class Span { TenMinutes, Hour, Day, All };
std::string_view spanName(Span span); // "Last 10 minutes", ...
// Where the span begins, counted back from now; ActivityLog::kAll for the whole log.
std::int64_t spanStart(Span span, std::int64_t nowMs);

// The band over a span, ready to draw: one row per code heard, in order of frequency, with its busy time
// and how full each part of the span was. Everything comes aggregated from the log; its size is bounded
// by codes x parts whatever the log holds.
struct BandPicture {
    struct Row {
        std::int16_t code = 0;
        std::string tag;
        std::string channel;
        std::int64_t busyMs = 0;
        std::int64_t hits = 0;
        std::vector<float> fill; // per part: the busy share, 0 to 1
    };

    std::int64_t sinceMs = 0; // the drawn span; for the whole log, from the first hit's hour
    std::int64_t untilMs = 0;
    std::vector<Row> rows;
    std::int64_t hits = 0;
    std::int64_t busyMs = 0;

    static BandPicture make(ActivityLog& log, Span span, std::int64_t nowMs, int parts);
};

} // namespace qlm::activity
