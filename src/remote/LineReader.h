#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qlm::remote {

// Cuts a byte stream into lines ended by a newline, holding at most `cap` bytes of an unfinished line.
// A line longer than the cap is reported once as too long and its remaining bytes, up to the next newline,
// are dropped: nothing buffers without bound.
class LineReader {
public:
    enum class Result { Line, TooLong, NeedMore };

    explicit LineReader(std::size_t cap) : cap_(cap) {}

    // Takes bytes from the front of `bytes` up to and including the end of one line, or all of them when
    // no line ends there. On Line, line() holds it without its newline.
    Result take(std::string_view& bytes);
    const std::string& line() const { return line_; }
    // Bytes held of an unfinished line.
    std::size_t pending() const { return discarding_ ? 0 : line_.size(); }

private:
    std::size_t cap_;
    std::string line_;
    bool complete_ = false;
    bool discarding_ = false;
};

} // namespace qlm::remote
