/*
 * Parses "[ADDRESS:]PORT" into a numeric host and a port from 1 to 65535, and picks the listening
 * address from the command line, else from [REMOTE] LISTEN of the settings file, reporting a value
 * that does not parse.
 */
#include "shell/ListenAddress.h"

#include "core/TextNumber.h"
#include "settings/SettingsFile.h"

#include <arpa/inet.h>

#include <algorithm>

namespace qlm {

namespace {

// The first and last characters must be digits whatever wholeNumber tolerates, so " 80", "+80" and
// "80 " fail, as do "0" and "65536".
std::optional<std::uint16_t> portOf(std::string_view text) {
    // Digits only: a port is never written with a sign or blanks.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    const auto value = wholeNumber(text);
    if (!value || *value == 0 || *value > 65535 || text.back() < '0' || text.back() > '9')
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

bool isAddress(const std::string& host, int family) {
    // Sixteen bytes hold an IPv6 address, the larger family; inet_pton returns 1 only for a valid
    // numeric address of the given family, so host names fail.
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
    // "[::1]:4532" gives host "::1" and port "4532"; a bracket with no "]:" after it, as in
    // "[::1]", fails.
    if (!text.empty() && text.front() == '[') {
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
        if (result.host == "localhost")
            result.host = kLoopback;
        if (!isAddress(result.host, AF_INET))
            return std::nullopt;
    } else {
        result.host = kLoopback;
    }
    const auto number = portOf(port);
    if (!number)
        return std::nullopt;
    result.port = *number;
    return result;
}

std::string ListenAddress::text() const {
    // A colon in the host marks IPv6, bracketed so that parse reads the text back.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<ListenAddress> chooseListen(const std::optional<ListenAddress>& commandLine, SettingsFile& settings,
                                          std::string& problem) {
    problem.clear();
    // The command line wins and the settings file is not read; problem stays empty.
    if (commandLine)
        return commandLine;
    // Like [LINK], [REMOTE] is QLM's own section: a "; comment" may follow the value.
    std::string value = settings.ReadSetting("REMOTE", "LISTEN", "", 256);
    // Without a ';' find returns npos and min clamps it to the size, so nothing is erased.
    value.erase(std::min(value.find(';'), value.size()));
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    if (value.find_first_not_of(' ') == std::string::npos)
        return std::nullopt;
    auto address = ListenAddress::parse(value);
    if (!address)
        problem = "Remote control stays off: LISTEN=" + value +
                  " in [REMOTE] of the settings file is no [ADDRESS:]PORT, such as 127.0.0.1:4532.";
    return address;
}

} // namespace qlm
