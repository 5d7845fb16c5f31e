/*
 * Parses the listen setting as "host:port", "[ipv6]:port" or a bare port, and checks that the host
 * is a numeric address of the right family. text() writes the same forms back, so a parsed value
 * prints in a form that parses again.
 */
#include "remote/ListenAddress.h"

#include <arpa/inet.h>

#include <charconv>

namespace qlm::remote {

namespace {

std::optional<std::uint16_t> portOf(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Ports 0 and above 65535 are refused, as is any trailing junk, such as "80x".
    if (text.empty() || error != std::errc{} || stop != end || value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool isAddress(const std::string& host, int family) {
    unsigned char bytes[16];
    return inet_pton(family, host.c_str(), bytes) == 1;
}

} // namespace

std::optional<ListenAddress> ListenAddress::parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    ListenAddress result;
    std::string_view port = text;
    if (!text.empty() && text.front() == '[') {
        // Looking for "]:" means "[::1]" with no port is refused.
        const auto close = text.find("]:");
        if (close == std::string_view::npos)
            return std::nullopt;
        result.host = std::string(text.substr(1, close - 1));
        port = text.substr(close + 2);
        if (!isAddress(result.host, AF_INET6))
            return std::nullopt;
    } else if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        result.host = std::string(text.substr(0, colon));
        port = text.substr(colon + 1);
        // Only the literal name localhost is accepted; any other name fails the numeric check.
        if (result.host == "localhost")
            result.host = kLoopback;
        if (!isAddress(result.host, AF_INET))
            return std::nullopt;
    } else {
        // A bare "8080" listens on loopback.
        result.host = kLoopback;
    }
    const auto number = portOf(port);
    if (!number)
        return std::nullopt;
    result.port = *number;
    return result;
}

std::string ListenAddress::text() const {
    // A host with a colon is IPv6 and gets brackets: "::1" with port 8080 gives "[::1]:8080".
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

} // namespace qlm::remote
