#include "remote/RefusalLog.h"

#include <iterator>

namespace qlm::remote {

bool RefusalLog::shouldLog(const std::string& address, std::int64_t nowMs) {
    if (const auto it = lastLogged_.find(address); it != lastLogged_.end()) {
        if (nowMs - it->second < kQuietMs)
            return false;
        it->second = nowMs;
        return true;
    }
    if (lastLogged_.size() >= kMaxAddresses)
        std::erase_if(lastLogged_, [nowMs](const auto& entry) { return nowMs - entry.second >= kQuietMs; });
    if (lastLogged_.size() >= kMaxAddresses)
        return false; // a flood from many addresses: quiet until the minute is over
    lastLogged_.emplace(address, nowMs);
    return true;
}

} // namespace qlm::remote
