#pragma once

#include "core/ScanMode.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qlm::activity {

// A hit keeps the scanning mode that was on when it began.
using qlm::ScanMode;

// The name a mode has in the log file and in exports: "none", "scan", "seek", "memo scan".
std::string_view modeName(ScanMode mode);
// The mode of a name as modeName gives it; an unknown name is None.
ScanMode modeFromName(std::string_view name);

// One stretch of time during which the board reported a signal on the tuned code.
struct Hit {
    std::int64_t startMs = 0; // UTC, milliseconds since 1970
    std::int64_t endMs = 0;
    std::int16_t code = 0; // the tuning code
    std::string tag;       // frequency tag, "27.405"
    std::string channel;   // CB channel number, empty when none
    std::string id;        // the record's ID text
    std::string source;    // what tuned it: the table file, "BANK 1 slot 5", "MEMO 3", "PRIORITY"
    ScanMode mode = ScanMode::None;
    std::string clip; // the audio clip's path, empty when it has none

    std::int64_t durationMs() const { return endMs > startMs ? endMs - startMs : 0; }
};

} // namespace qlm::activity
