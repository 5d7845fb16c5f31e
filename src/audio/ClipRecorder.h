#pragma once

#include "audio/AudioSource.h"
#include "audio/ClipFile.h"
#include "audio/ClipMark.h"
#include "audio/ClipStore.h"
#include "audio/PreRoll.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qlm::audio {

struct ClipSettings {
    std::string input; // the sound server's name; empty: the default input
    std::int64_t preRollMs = 1000;
    std::int64_t hangMs = 1000;
    std::int64_t maxBytes = 1024LL * 1024 * 1024;
};

// What the recorder's thread reports back to the program.
struct ClipEvent {
    enum class Kind {
        Finished,    // a clip is complete: path, and rowid of its hit
        Deleted,     // the cap took an old clip: path
        WriteFailed, // a clip could not be made or written; it ended there: text
        InputLost,   // no input, or it went away; recording has stopped: text
    };
    Kind kind = Kind::Finished;
    std::int64_t rowid = 0;
    std::filesystem::path path;
    std::string text;
};

// Records a clip per hit on a thread of its own: it reads the input all the time, keeps the last
// preRollMs of it, and when the main cycle marks a hit's start, writes a clip that begins with that
// pre-roll and ends hangMs after the hit's end. The main cycle's side (hitBegan, hitEnded) only pushes a
// fixed-size mark into a lock-free ring: no allocation, no lock. Events come back the other way; the
// program takes them between ticks.
class ClipRecorder {
public:
    static constexpr int kRate = 16000;
    static constexpr std::size_t kBlock = kRate / 50; // 20 ms

    ClipRecorder(ClipStore& store, std::unique_ptr<AudioSource> source);
    ~ClipRecorder();
    ClipRecorder(const ClipRecorder&) = delete;
    ClipRecorder& operator=(const ClipRecorder&) = delete;

    // Starts the thread; the input opens there, and a failure comes back as InputLost.
    void start(const ClipSettings& settings);
    // Stops the thread; a clip under way ends with what it has.
    void stop();
    bool running() const { return running_.load(std::memory_order_acquire); }

    // The main cycle's marks. Cheap when not running.
    void hitBegan(std::int64_t startMs, std::string_view tag) noexcept;
    void hitEnded(std::int64_t startMs, std::int64_t endMs, std::int64_t rowid) noexcept;

    bool eventsWaiting() const noexcept { return eventsWaiting_.load(std::memory_order_acquire); }
    std::vector<ClipEvent> takeEvents();

    // For the figures: steady-clock nanoseconds from the last clip's start mark to its first samples
    // handed to the encoder; 0 before the first clip.
    std::int64_t lastStartLatencyNs() const { return startLatencyNs_.load(std::memory_order_relaxed); }

private:
    struct Clip {
        std::int64_t startMs = 0;
        std::filesystem::path path;
        std::int64_t preRoll = 0; // samples of pre-roll it began with
        std::int64_t written = 0; // samples, pre-roll included
        std::int64_t target = -1; // samples in all, once the hit has ended
        std::int64_t rowid = 0;
        bool failed = false;
        ClipFile file;
    };

    void run(ClipSettings settings);
    void take(const ClipMark& mark);
    void begin(const ClipMark& mark);
    void write(const std::int16_t* samples, std::size_t count);
    void finish();
    void post(ClipEvent event);

    ClipStore& store_;
    std::unique_ptr<AudioSource> source_;
    ClipMarkQueue marks_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> startLatencyNs_{0};
    std::int64_t maxBytes_ = 0;
    std::int64_t hangSamples_ = 0;
    std::unique_ptr<PreRoll> preRoll_;
    std::vector<std::int16_t> scratch_;
    std::optional<Clip> clip_;

    std::mutex eventsLock_; // held only to add or swap the list, never across a write
    std::vector<ClipEvent> events_;
    std::atomic<bool> eventsWaiting_{false};
};

} // namespace qlm::audio
