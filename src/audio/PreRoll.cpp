/*
 * Stores the most recent input samples in a fixed ring, overwriting the oldest, and copies them
 * out in time order.
 */
#include "audio/PreRoll.h"

#include <algorithm>

namespace qlm::audio {

void PreRoll::keep(const std::int16_t* samples, std::size_t count) {
    const std::size_t capacity = ring_.size();
    if (capacity == 0)
        return;
    if (count > capacity) {
        samples += count - capacity;
        count = capacity;
    }
    // With capacity 8, next_ 6 and count 5, two samples go to 6 and 7, three wrap to 0-2, and
    // next_ becomes 3.
    const std::size_t first = std::min(count, capacity - next_);
    std::copy_n(samples, first, ring_.begin() + static_cast<std::ptrdiff_t>(next_));
    std::copy_n(samples + first, count - first, ring_.begin());
    next_ = (next_ + count) % capacity;
    size_ = std::min(capacity, size_ + count);
}

std::size_t PreRoll::copyTo(std::int16_t* out) const {
    const std::size_t capacity = ring_.size();
    // This also covers capacity 0, where the modulo below would divide by zero.
    if (size_ == 0)
        return 0;
    const std::size_t start = (next_ + capacity - size_) % capacity;
    const std::size_t first = std::min(size_, capacity - start);
    std::copy_n(ring_.begin() + static_cast<std::ptrdiff_t>(start), first, out);
    std::copy_n(ring_.begin(), size_ - first, out + first);
    return size_;
}

} // namespace qlm::audio
