#pragma once

#include <cstdint>
#include <string>

namespace qlm {

// One byte in or out of a PC I/O address: all the program asks of a port link.
class PortIo {
public:
    virtual ~PortIo() = default;
    virtual void write(std::uint16_t address, std::uint8_t value) = 0;
    virtual std::uint8_t read(std::uint16_t address) = 0;
    // A short name for the window and for messages, such as "simulated board" or "/dev/port".
    virtual std::string describe() const = 0;
    // The I/O address that a read or write of address really reaches: a link that moves the standard
    // addresses to a card's own says where they went.
    virtual std::uint16_t physical(std::uint16_t address) const { return address; }
};

inline constexpr std::uint16_t kLpt1Data = 888; // 0x378
inline constexpr std::uint16_t kLpt2Data = 632; // 0x278
inline constexpr std::uint16_t kStatusAddress =
    890; // 0x37A: LPT1's control register, whichever port is chosen

inline constexpr std::int16_t kStatusTransmit = 232;
inline constexpr std::int16_t kStatusNoBoard = 226;
inline constexpr std::int16_t kStatusSignal = 224;

} // namespace qlm
