#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qlm {

// The synthesizer of the template database: a 9-bit divide-by-N PLL whose top program pin is wired high,
// so the board's eight data lines set N - 256. Code 74 is CB channel 1 (26.965 MHz) and every code below
// it is 10 kHz higher.
class ExampleSynthesizer {
public:
    // The frequency in kHz that a code tunes: 26965 + (74 - code) x 10.
    static int kilohertz(std::uint8_t code);
    // The same as a frequency tag in MHz with three decimals: 45 gives "27.255", 255 gives "25.155".
    static std::string tag(std::uint8_t code);
    // The codes of CB channels 1 to 40, in channel order: [0] is channel 1 (74), [39] channel 40 (30).
    static const std::array<std::uint8_t, 40>& cbChannelCodes();
};

} // namespace qlm
