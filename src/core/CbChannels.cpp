/*
 * Maps CB channel numbers and frequency tags both ways. Each look-up searches the same 40-row
 * table, so the two can never disagree.
 */
#include "core/CbChannels.h"

#include <array>
#include <utility>

namespace qlm::cb {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

// Channel 23 lies above 24 and 25, as in the band plan.
constexpr std::array<Row, 40> kBandPlan{{
    {"1", "26.965"},  {"2", "26.975"},  {"3", "26.985"},  {"4", "27.005"},  {"5", "27.015"},
    {"6", "27.025"},  {"7", "27.035"},  {"8", "27.055"},  {"9", "27.065"},  {"10", "27.075"},
    {"11", "27.085"}, {"12", "27.105"}, {"13", "27.115"}, {"14", "27.125"}, {"15", "27.135"},
    {"16", "27.155"}, {"17", "27.165"}, {"18", "27.175"}, {"19", "27.185"}, {"20", "27.205"},
    {"21", "27.215"}, {"22", "27.225"}, {"23", "27.255"}, {"24", "27.235"}, {"25", "27.245"},
    {"26", "27.265"}, {"27", "27.275"}, {"28", "27.285"}, {"29", "27.295"}, {"30", "27.305"},
    {"31", "27.315"}, {"32", "27.325"}, {"33", "27.335"}, {"34", "27.345"}, {"35", "27.355"},
    {"36", "27.365"}, {"37", "27.375"}, {"38", "27.385"}, {"39", "27.395"}, {"40", "27.405"},
}};

} // namespace

// The table is not in frequency order, so a search is needed rather than arithmetic: "27.255"
// gives "23".
std::string_view channelOfTag(std::string_view tag) {
    for (const auto& [channel, rowTag] : kBandPlan)
        if (rowTag == tag)
            return channel;
    // The empty view means no match; no channel or tag in the table is empty, so it cannot be
    // confused with one.
    return {};
}

std::string_view tagOfChannel(std::string_view channel) {
    for (const auto& [rowChannel, tag] : kBandPlan)
        if (rowChannel == channel)
            return tag;
    return {};
}

} // namespace qlm::cb
