/*
 * Maps the three standard addresses to the configured ones, reads an address setting in hex or
 * decimal within the allowed range, and prints an address in lower-case hex.
 */
#include "port/PortAddresses.h"

#include <charconv>
#include <cstdio>

namespace qlm {

std::uint16_t PortAddresses::physical(std::uint16_t address) const {
    switch (address) {
    case kLpt1Data:
        return lpt1;
    case kLpt2Data:
        return lpt2;
    case kStatusAddress:
        return status;
    default:
        return address;
    }
}

std::optional<std::uint16_t> parsePortAddress(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);

    int base = 10;
    // The size test keeps a bare "0x" from being stripped to nothing. from_chars then reads only
    // its "0", the end check fails, and the result is nullopt.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars takes no sign and no prefix of its own, so "0x-1", "+5" and "0x0x5" stay junk.
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // "0xd010" reads as 53264 and passes; "0xFFFE" (65534) and "0xff" (255) fall outside and give
    // nullopt.
    if (value < kLowestPortAddress || value > kHighestPortAddress)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::string hexAddress(std::uint16_t address) {
    char text[8];
    // Eight chars hold the longest result, "0xffff", with its terminator.
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(address));
    return text;
}

} // namespace qlm
