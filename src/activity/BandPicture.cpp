/*
 * Builds a BandPicture from the log's SQL totals. It asks busyPerChannel for one row per code,
 * sorts the rows by frequency tag, then spreads the per-bucket busy time from timeline across the
 * parts. The whole-log span is first widened to whole hours so the picture has a sensible width
 * even for a short or empty log.
 */
#include "activity/BandPicture.h"

#include "activity/ActivityLog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

namespace qlm::activity {

namespace {
constexpr std::int64_t kMinuteMs = 60'000;

// std::from_chars reads the leading number, so "27.405" gives 27.405; an empty tag or one that
// does not start with a digit fails and sorts last.
double frequencyOf(const std::string& tag) {
    double value = 0;
    const auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), value);
    return ec == std::errc() ? value : 1e300; // texts that are no number go last
}
} // namespace

std::string_view spanName(Span span) {
    static constexpr std::array<std::string_view, 4> kNames{"Last 10 minutes", "Last hour", "Last day",
                                                            "All"};
    // The array is indexed by the enum's value, so its order must follow Span's declaration order.
    return kNames[static_cast<std::size_t>(span)];
}

std::int64_t spanStart(Span span, std::int64_t nowMs) {
    switch (span) {
    case Span::TenMinutes:
        return nowMs - 10 * kMinuteMs;
    case Span::Hour:
        return nowMs - 60 * kMinuteMs;
    case Span::Day:
        return nowMs - 24 * 60 * kMinuteMs;
    case Span::All:
        break;
    }
    // Span::All, and any value outside the enum, falls through to kAll.
    return ActivityLog::kAll;
}

BandPicture BandPicture::make(ActivityLog& log, Span span, std::int64_t nowMs, int parts) {
    BandPicture picture;
    parts = std::max(parts, 1);
    const std::int64_t since = spanStart(span, nowMs);
    picture.untilMs = nowMs;
    if (since == ActivityLog::kAll) {
        const auto first = log.firstStartMs();
        // The start is floored to the first hit's hour: a first hit at 5'400'000 ms gives
        // 3'600'000. With an empty log the picture shows the last hour.
        picture.sinceMs = first ? *first / 3'600'000 * 3'600'000 : nowMs - 3'600'000;
        // At least one hour wide, so partMs stays positive even when the first hit was moments
        // ago.
        picture.untilMs = std::max(nowMs, picture.sinceMs + 3'600'000);
    } else {
        picture.sinceMs = since;
    }

    std::unordered_map<std::int16_t, std::size_t> rowOf;
    // The totals are asked for with `since` itself, so kAll still reaches the log's own first hit,
    // not the floored hour.
    for (auto& busy : log.busyPerChannel(since, nowMs)) {
        Row row;
        row.code = busy.code;
        row.tag = std::move(busy.tag);
        row.channel = std::move(busy.channel);
        row.busyMs = busy.busyMs;
        row.hits = busy.hits;
        row.fill.assign(static_cast<std::size_t>(parts), 0.0f);
        picture.hits += busy.hits;
        picture.busyMs += busy.busyMs;
        picture.rows.push_back(std::move(row));
    }
    // stable_sort with the code as the tie-break keeps rows with the same or unparsable tags in a
    // fixed order between redraws.
    std::stable_sort(picture.rows.begin(), picture.rows.end(), [](const Row& a, const Row& b) {
        const double fa = frequencyOf(a.tag);
        const double fb = frequencyOf(b.tag);
        return fa != fb ? fa < fb : a.code < b.code;
    });
    // rowOf is filled only after sorting, so it maps each code to its final row index.
    for (std::size_t i = 0; i < picture.rows.size(); ++i)
        rowOf[picture.rows[i].code] = i;

    // A cell's busy time starts where its hits begin; what overflows a part runs on into the next ones,
    // as the hits themselves did.
    const double partMs = double(picture.untilMs - picture.sinceMs) / parts;
    std::vector<std::vector<double>> busy(picture.rows.size(),
                                          std::vector<double>(static_cast<std::size_t>(parts)));
    for (const auto& cell : log.timeline(since == ActivityLog::kAll ? ActivityLog::kAll : picture.sinceMs,
                                         picture.untilMs, parts)) {
        const auto found = rowOf.find(cell.code);
        // A cell for a code that busyPerChannel did not return has no row and is dropped.
        if (found != rowOf.end())
            busy[found->second][static_cast<std::size_t>(cell.bucket)] += double(cell.busyMs);
    }
    for (std::size_t r = 0; r < busy.size(); ++r) {
        double carry = 0;
        auto& fill = picture.rows[r].fill;
        for (std::size_t p = 0; p < fill.size(); ++p) {
            // Overflow carries forward: with partMs 60'000 and 150'000 ms in part 0, the parts
            // read 1, 1, 0.5; whatever is still left after the last part is not shown.
            const double here = busy[r][p] + carry;
            const double shown = std::min(here, partMs);
            carry = here - shown;
            fill[p] = partMs > 0 ? float(shown / partMs) : 0.0f;
        }
    }
    return picture;
}

} // namespace qlm::activity
