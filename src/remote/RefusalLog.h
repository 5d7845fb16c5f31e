#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace qlm::remote {

// Says whether a refused connection is worth a line in the log: once a minute per address, so a client
// that knocks again and again cannot fill the log. Holds a bounded number of addresses.
class RefusalLog {
public:
    static constexpr std::int64_t kQuietMs = 60'000;
    static constexpr std::size_t kMaxAddresses = 1024;

    bool shouldLog(const std::string& address, std::int64_t nowMs);

private:
    std::unordered_map<std::string, std::int64_t> lastLogged_;
};

} // namespace qlm::remote
