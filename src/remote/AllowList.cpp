/*
 * Parses and checks the remote-control allow list. Every address, IPv4 or IPv6, becomes 16 bytes,
 * with IPv4 mapped under ::ffff:, so a single bitwise prefix test serves both families. An IPv4
 * prefix is stored 96 bits higher to cover the mapped prefix, and text() takes those 96 bits off
 * again when printing.
 */
#include "remote/AllowList.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace qlm::remote {

namespace {

// The first twelve bytes of an IPv4-mapped IPv6 address.
constexpr std::array<std::uint8_t, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

bool isSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

// Accepts one to three digits not above most: "24" passes for IPv4, "33" fails there, and "0032"
// fails on length.
std::optional<int> prefixOf(std::string_view text, int most) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= most ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<std::array<std::uint8_t, 16>> addressBytes(std::string_view address) {
    const std::string text(address);
    std::array<std::uint8_t, 16> bytes{};
    unsigned char v4[4];
    // IPv4 is tried first, so a plain dotted address always comes out mapped.
    if (inet_pton(AF_INET, text.c_str(), v4) == 1) {
        std::copy(kMappedPrefix.begin(), kMappedPrefix.end(), bytes.begin());
        std::memcpy(bytes.data() + 12, v4, 4);
        return bytes;
    }
    // An IPv6 address may carry a zone ("fe80::1%eth0"): the zone does not count.
    if (inet_pton(AF_INET6, text.substr(0, text.find('%')).c_str(), bytes.data()) == 1)
        return bytes;
    return std::nullopt;
}

bool isLoopback(std::string_view address) {
    const auto bytes = addressBytes(address);
    if (!bytes)
        return false;
    // A mapped address is loopback when its first IPv4 byte is 127; anything else must equal ::1
    // exactly.
    if (std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), bytes->begin()))
        return (*bytes)[12] == 127;
    std::array<std::uint8_t, 16> one{};
    one[15] = 1;
    return *bytes == one;
}

AllowList AllowList::loopback() {
    std::string ignored;
    // The fixed text always parses, so the optional is dereferenced without a check.
    return *parse("127.0.0.0/8, ::1/128", ignored);
}

// Entries are split on commas, spaces and tabs, so runs of separators yield empty entries, which
// are skipped. An empty text gives an empty list, which admits nothing.
std::optional<AllowList> AllowList::parse(std::string_view text, std::string& problem) {
    AllowList list;
    while (!text.empty()) {
        while (!text.empty() && isSeparator(text.front()))
            text.remove_prefix(1);
        std::size_t end = 0;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        const std::string_view entry = text.substr(0, end);
        text.remove_prefix(end);
        if (entry.empty())
            continue;
        const auto slash = entry.find('/');
        const auto bytes = addressBytes(entry.substr(0, slash));
        Network network;
        if (bytes) {
            network.bytes = *bytes;
            network.v4 = std::equal(kMappedPrefix.begin(), kMappedPrefix.end(), bytes->begin()) &&
                         entry.find(':') == std::string_view::npos;
            const int most = network.v4 ? 32 : 128;
            const auto prefix = slash == std::string_view::npos ? std::optional<int>(most)
                                                                : prefixOf(entry.substr(slash + 1), most);
            if (prefix) {
                // A /24 on IPv4 becomes 120: the 96 mapped-prefix bits plus 24.
                network.prefix = network.v4 ? 96 + *prefix : *prefix;
                list.networks_.push_back(network);
                continue;
            }
        }
        // The first bad entry, whether its address or its prefix is wrong, ends parsing, and the
        // whole entry text goes into problem.
        problem = std::string(entry);
        return std::nullopt;
    }
    return list;
}

// Compares whole bytes while eight or more bits remain, then masks the rest. For prefix 12, byte 0
// uses 0xff and byte 1 uses 0xf0, and then bits run out. Prefix 0 matches every address.
bool AllowList::contains(const Network& network, const std::array<std::uint8_t, 16>& address) {
    int bits = network.prefix;
    for (std::size_t i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
        // For bits = 4, 0xff << 4 is 0xff0, and masking to one byte leaves 0xf0.
        const int mask = bits >= 8 ? 0xff : (0xff << (8 - bits)) & 0xff;
        if ((network.bytes[i] & mask) != (address[i] & mask))
            return false;
    }
    return true;
}

bool AllowList::admits(std::string_view address) const {
    // An address that does not parse is never admitted.
    const auto bytes = addressBytes(address);
    return bytes && std::any_of(networks_.begin(), networks_.end(),
                                [&](const Network& n) { return contains(n, *bytes); });
}

bool AllowList::beyondLoopback() const {
    const auto loop = loopback();
    // A network reaches beyond loopback unless loopback's own networks hold all of it.
    return std::any_of(networks_.begin(), networks_.end(), [&](const Network& n) {
        return std::none_of(loop.networks_.begin(), loop.networks_.end(),
                            [&](const Network& l) { return l.prefix <= n.prefix && contains(l, n.bytes); });
    });
}

std::string AllowList::text() const {
    std::string out;
    for (const Network& n : networks_) {
        char buffer[INET6_ADDRSTRLEN] = {};
        if (n.v4)
            inet_ntop(AF_INET, n.bytes.data() + 12, buffer, sizeof buffer);
        else
            inet_ntop(AF_INET6, n.bytes.data(), buffer, sizeof buffer);
        if (!out.empty())
            out += ", ";
        // IPv4 prefixes lose their 96 mapped bits again, so /120 reads back as /24.
        out += std::string(buffer) + "/" + std::to_string(n.v4 ? n.prefix - 96 : n.prefix);
    }
    return out;
}

} // namespace qlm::remote
