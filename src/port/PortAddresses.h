#pragma once

#include "port/PortIo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {

// Where a real link puts the two data registers and the status register. The program speaks of 888, 632
// and 890 throughout; a parallel card on PCIe or ExpressCard sits elsewhere (0xd010, say), and this says
// where each of the three addresses really goes.
struct PortAddresses {
    std::uint16_t lpt1 = kLpt1Data;
    std::uint16_t lpt2 = kLpt2Data;
    std::uint16_t status = kStatusAddress;

    // 888, 632 and 890 to the card's addresses; any other address stays as it is.
    std::uint16_t physical(std::uint16_t address) const;
    bool operator==(const PortAddresses&) const = default;
};

// The lowest and highest address a setting may name. Below 0x100 sit the PC's own timer, interrupt and
// DMA controllers, where a tuning code could hang the machine; the top leaves room for the status
// register two above the data register.
inline constexpr std::uint16_t kLowestPortAddress = 0x100;
inline constexpr std::uint16_t kHighestPortAddress = 0xFFFD;

// An address written as hex ("0xd010", "0XD010") or decimal ("53264"), blanks around it ignored.
// nullopt for anything else and for addresses outside kLowestPortAddress..kHighestPortAddress.
std::optional<std::uint16_t> parsePortAddress(std::string_view text);

// "0xd010": the form the kernel's lists and the settings file use.
std::string hexAddress(std::uint16_t address);

} // namespace qlm
