#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

namespace qlm::audio {

// Plays one clip at a time through the sound server's default output, on a thread of its own.
class ClipPlayer {
public:
    ClipPlayer() = default;
    ~ClipPlayer();
    ClipPlayer(const ClipPlayer&) = delete;
    ClipPlayer& operator=(const ClipPlayer&) = delete;

    // Stops what plays and starts this clip. False with the reason in error when the file or the output
    // cannot be opened.
    bool play(const std::filesystem::path& clip, std::string& error);
    void stop();
    // True from play() until the clip has played out or stop().
    bool playing() const { return playing_.load(std::memory_order_acquire); }
    // Where the sound is now, and the clip's length, in milliseconds.
    std::int64_t positionMs() const;
    std::int64_t lengthMs() const { return lengthMs_; }

private:
    void run(void* file, void* stream);

    std::thread thread_;
    std::atomic<bool> playing_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> playedFrames_{0};
    std::atomic<std::int64_t> latencyUs_{0};
    int rate_ = 1;
    std::int64_t lengthMs_ = 0;
};

} // namespace qlm::audio
