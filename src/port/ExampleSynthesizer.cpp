/*
 * Converts between the example synthesizer's codes and frequencies, and derives the codes of the
 * 40 CB channels from the band plan's tags, which are not evenly spaced.
 */
#include "port/ExampleSynthesizer.h"

#include "core/CbChannels.h"

#include <cstdio>

namespace qlm {

namespace {
constexpr int kChannel1Code = 74;
constexpr int kChannel1Kilohertz = 26965;
constexpr int kStepKilohertz = 10;

// "27.255" -> 27255; the band plan's tags all have this exact form.
int kilohertzOfTag(std::string_view tag) {
    int kHz = 0;
    for (const char ch : tag)
        if (ch >= '0' && ch <= '9')
            kHz = kHz * 10 + (ch - '0');
    return kHz;
}

std::array<std::uint8_t, 40> makeChannelCodes() {
    std::array<std::uint8_t, 40> codes{};
    for (int channel = 1; channel <= 40; ++channel) {
        const int kHz = kilohertzOfTag(cb::tagOfChannel(std::to_string(channel)));
        // Channel 40, 27405 kHz: (27405 - 26965) / 10 = 44, and 74 - 44 gives code 30.
        codes[channel - 1] =
            static_cast<std::uint8_t>(kChannel1Code - (kHz - kChannel1Kilohertz) / kStepKilohertz);
    }
    return codes;
}
} // namespace

int ExampleSynthesizer::kilohertz(std::uint8_t code) {
    return kChannel1Kilohertz + (kChannel1Code - code) * kStepKilohertz;
}

std::string ExampleSynthesizer::tag(std::uint8_t code) {
    const int kHz = kilohertz(code);
    char text[16];
    // kHz % 1000 is padded to three digits, so 27005 prints as "27.005", not "27.5".
    std::snprintf(text, sizeof text, "%d.%03d", kHz / 1000, kHz % 1000);
    return text;
}

const std::array<std::uint8_t, 40>& ExampleSynthesizer::cbChannelCodes() {
    // Built once, on the first call, and shared by every later call.
    static const auto codes = makeChannelCodes();
    return codes;
}

} // namespace qlm
