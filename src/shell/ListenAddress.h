#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {

// Where the remote-control server listens: "[ADDRESS:]PORT". Without an address it is the loopback
// interface only; any other interface must be named ("0.0.0.0:4532", "[::]:4532").
struct ListenAddress {
    static constexpr const char* kLoopback = "127.0.0.1";
    static constexpr std::uint16_t kDefaultPort = 4532;

    std::string host; // a numeric IPv4 or IPv6 address
    std::uint16_t port = kDefaultPort;

    // "4532", "127.0.0.1:4532", "localhost:4532", "[::1]:4532". nullopt for anything else, a port of 0
    // or past 65535 included.
    static std::optional<ListenAddress> parse(std::string_view text);
    std::string text() const; // "127.0.0.1:4532", "[::1]:4532"
};

class SettingsFile;

// Where remote control listens: the command line's --remote, else [REMOTE] LISTEN of the settings file,
// else nowhere (off). A LISTEN value that is no address leaves it off and says why in problem.
std::optional<ListenAddress> chooseListen(const std::optional<ListenAddress>& commandLine, SettingsFile& settings,
                                          std::string& problem);

} // namespace qlm
