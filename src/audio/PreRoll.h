#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qlm::audio {

// The last few moments of input, kept so that a clip can begin before its hit did. Sized once; keeping
// and reading never allocate.
class PreRoll {
public:
    explicit PreRoll(std::size_t capacity) : ring_(capacity) {}

    void keep(const std::int16_t* samples, std::size_t count);
    // How many samples are kept: the capacity once the input has run that long.
    std::size_t size() const { return size_; }
    // Copies the kept samples, oldest first, into out (which holds size()); returns how many.
    std::size_t copyTo(std::int16_t* out) const;

private:
    std::vector<std::int16_t> ring_;
    std::size_t next_ = 0;
    std::size_t size_ = 0;
};

} // namespace qlm::audio
