#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qlm::audio {

// What the main cycle tells the clip recorder: a hit began or ended. Plain data of a fixed size, so that
// handing one over neither allocates nor locks.
struct ClipMark {
    enum class Kind : std::uint8_t { Began, Ended };
    static constexpr std::size_t kTagSize = 24;

    Kind kind = Kind::Began;
    std::int64_t startMs = 0;         // the hit's start, UTC
    std::int64_t endMs = 0;           // with Ended
    std::int64_t rowid = 0;           // with Ended: the hit's row in the log, 0 when it was not written
    std::int64_t markedNs = 0;        // steady clock, when the cycle marked it
    std::array<char, kTagSize> tag{}; // the frequency tag, cut to fit and ended by a zero
};

// A single-producer, single-consumer ring of marks: the main cycle pushes, the recorder's thread pops.
// A full ring refuses the mark (the recorder is far behind; a lost mark costs one clip, never the tick).
class ClipMarkQueue {
public:
    static constexpr std::size_t kCapacity = 64;

    bool push(const ClipMark& mark) noexcept {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t next = (head + 1) % kCapacity;
        if (next == tail_.load(std::memory_order_acquire))
            return false;
        slots_[head] = mark;
        head_.store(next, std::memory_order_release);
        return true;
    }
    bool pop(ClipMark& mark) noexcept {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire))
            return false;
        mark = slots_[tail];
        tail_.store((tail + 1) % kCapacity, std::memory_order_release);
        return true;
    }

private:
    std::array<ClipMark, kCapacity> slots_{};
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

} // namespace qlm::audio
