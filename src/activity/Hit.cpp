/*
 * Maps ScanMode values to the fixed names used in the log file and in exports, and back.
 */
#include "activity/Hit.h"

#include <array>

namespace qlm::activity {

namespace {
constexpr std::array<std::string_view, 4> kModeNames{"none", "scan", "seek", "memo scan"};
}

// Indexes by the enum's value, so kModeNames must keep ScanMode's declaration order.
std::string_view modeName(ScanMode mode) { return kModeNames[static_cast<std::size_t>(mode)]; }

ScanMode modeFromName(std::string_view name) {
    // The match is exact and case-sensitive; "Scan" is not found and comes back as None.
    for (std::size_t i = 0; i < kModeNames.size(); ++i)
        if (kModeNames[i] == name)
            return static_cast<ScanMode>(i);
    return ScanMode::None;
}

} // namespace qlm::activity
