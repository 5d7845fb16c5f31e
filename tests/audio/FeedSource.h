#pragma once

#include "audio/AudioSource.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace qlm::test {

// An input the test feeds: read() waits until the test has fed samples, so the test knows exactly which
// samples the recorder had when it took a mark. The samples count up, so a clip shows which ones it got.
class FeedSource final : public audio::AudioSource {
public:
    struct Shared {
        std::mutex lock;
        std::condition_variable changed;
        std::int64_t fed = 0;  // samples made available
        std::int64_t read = 0; // samples taken
        bool lost = false;     // the next read fails: the input went away
        bool refuseOpen = false;
        bool ended = false; // the test is done feeding: reads give silence at once, so a stop never waits
        bool closed = false;
        bool waiting = false; // the recorder is back in read(): it has done with every sample it took
    };

    explicit FeedSource(Shared& shared) : s_(shared) {}

    bool open(const std::string& input, int, std::string& error) override {
        std::lock_guard guard(s_.lock);
        if (s_.refuseOpen) {
            error = "no input \"" + input + "\"";
            return false;
        }
        return true;
    }
    bool read(std::int16_t* samples, std::size_t count, std::string& error) override {
        std::unique_lock guard(s_.lock);
        s_.waiting = true;
        s_.changed.notify_all();
        s_.changed.wait(guard, [&] {
            return s_.lost || s_.ended || s_.fed - s_.read >= static_cast<std::int64_t>(count);
        });
        s_.waiting = false;
        if (s_.lost) {
            error = "the input went away";
            return false;
        }
        if (s_.fed - s_.read < static_cast<std::int64_t>(count)) {
            for (std::size_t i = 0; i < count; ++i)
                samples[i] = 0;
            return true;
        }
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = static_cast<std::int16_t>((s_.read + static_cast<std::int64_t>(i)) % 30000 + 1);
        s_.read += static_cast<std::int64_t>(count);
        s_.changed.notify_all();
        return true;
    }
    void close() override {
        std::lock_guard guard(s_.lock);
        s_.closed = true;
    }

private:
    Shared& s_;
};

inline void endFeeding(FeedSource::Shared& s) {
    std::lock_guard guard(s.lock);
    s.ended = true;
    s.changed.notify_all();
}

// Feeds n samples (whole blocks of the recorder's reads) and waits until the recorder has read them all and
// has done with them.
inline void feed(FeedSource::Shared& s, std::int64_t n) {
    std::unique_lock guard(s.lock);
    s.fed += n;
    s.changed.notify_all();
    s.changed.wait(guard, [&] { return s.read >= s.fed && s.waiting; });
}

} // namespace qlm::test
