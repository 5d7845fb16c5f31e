#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm::remote {

// Who may connect to remote control: addresses and networks in CIDR notation, IPv4 and IPv6
// ("127.0.0.1/32, 192.168.1.0/24, ::1, fd00::/8"), separated by commas or blanks. An IPv4 client reaching
// an IPv6 socket ("::ffff:192.168.1.5") counts as its IPv4 address.
class AllowList {
public:
    // The loopback addresses: 127.0.0.0/8 and ::1.
    static AllowList loopback();
    // nullopt, with the entry that is wrong in problem, for a list that does not read.
    static std::optional<AllowList> parse(std::string_view text, std::string& problem);

    // A numeric address as the socket names its peer.
    bool admits(std::string_view address) const;
    // Some address beyond the loopback ones is admitted.
    bool beyondLoopback() const;
    // The list as it reads back, "127.0.0.0/8, ::1/128".
    std::string text() const;

private:
    struct Network {
        std::array<std::uint8_t, 16> bytes{}; // IPv4 as ::ffff:a.b.c.d
        int prefix = 0;                       // bits of bytes that count, 0 to 128
        bool v4 = false;
    };
    static bool contains(const Network& network, const std::array<std::uint8_t, 16>& address);

    std::vector<Network> networks_;
};

// A numeric address as 16 bytes, IPv4 mapped into IPv6 (::ffff:a.b.c.d); nullopt for no address.
std::optional<std::array<std::uint8_t, 16>> addressBytes(std::string_view address);

// Whether a numeric address is a loopback one (127.0.0.0/8, ::1, ::ffff:127.x.y.z).
bool isLoopback(std::string_view address);

} // namespace qlm::remote
