#pragma once

#include <cstdint>
#include <optional>

namespace qlm {
class Controller;
}

namespace qlm::remote {

// What remote control reads of the radio, as the main cycle left it after its last tick: clients' reads
// are answered from here at once, whatever the main cycle is doing.
struct RigSnapshot {
    std::optional<std::int64_t> hertz;   // the tuned record's frequency
    std::optional<std::int64_t> txHertz; // the split panel's TX FREQUENCY
    bool split = false;
    std::int16_t status = 0; // the board's status at the last poll
    int bankSlot = -1;       // the slot picked in the bank list
    bool scanning = false;   // SCAN, SEEK or MEMO SCAN is on

    static RigSnapshot of(const Controller& controller);
    bool operator==(const RigSnapshot&) const = default;
};

} // namespace qlm::remote
