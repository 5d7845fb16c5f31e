/*
 * Reads one line at a time from successive chunks of a byte stream, keeping an overlong line's
 * tail from being buffered.
 */
#include "remote/LineReader.h"

namespace qlm::remote {

LineReader::Result LineReader::take(std::string_view& bytes) {
    // The finished line is cleared only on the next call, so line() stays valid until then.
    if (complete_) {
        line_.clear();
        complete_ = false;
    }
    const std::size_t end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);

    if (discarding_) {
        if (end != std::string_view::npos)
            discarding_ = false;
        return Result::NeedMore;
    }
    // The test comes before the append, so line_ never exceeds cap_; a line of exactly cap bytes
    // still passes.
    if (line_.size() + part.size() > cap_) {
        line_.clear();
        // When the newline arrived in this chunk, the tail is already consumed, so nothing is left
        // to discard.
        discarding_ = end == std::string_view::npos;
        return Result::TooLong;
    }
    line_.append(part);
    if (end == std::string_view::npos)
        return Result::NeedMore;
    complete_ = true;
    return Result::Line;
}

} // namespace qlm::remote
