#pragma once

#include "activity/Hit.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qlm {
class Prompter;
}

namespace qlm::activity {

// What is tuned now. code() is asked on every tick that has a signal, so it must be cheap and must not
// allocate; describe() only when a hit begins.
class TunedSource {
public:
    virtual ~TunedSource() = default;
    virtual std::int16_t code() const = 0;
    // Fills the hit's tag, channel, ID, source and mode.
    virtual void describe(Hit& hit) const = 0;
};

// UTC time in milliseconds.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t nowMs() = 0;
};

class SystemWallClock final : public WallClock {
public:
    std::int64_t nowMs() override;
};

// Where finished hits go. write() returns false when the hit could not be kept; error() then says why.
class HitSink {
public:
    virtual ~HitSink() = default;
    virtual bool write(const Hit& hit) = 0;
    virtual std::string error() const = 0;
    // The row the last hit went to, where the sink has rows; 0 otherwise.
    virtual std::int64_t lastRowid() const { return 0; }
};

// Told when a hit begins and ends, on the main cycle's tick: must not allocate, lock or wait.
class HitMarks {
public:
    virtual ~HitMarks() = default;
    virtual void hitBegan(const Hit& hit) noexcept = 0;
    // rowid: where the hit was written, 0 when it was not.
    virtual void hitEnded(const Hit& hit, std::int64_t rowid) noexcept = 0;
};

// Turns the status of each tick's poll into hits. A hit begins on the first poll that reports a signal
// (224) and ends at the first poll that no longer finds the signal on its code. A signal that comes back on
// the same code within the hold-off continues the hit; another code tuned ends it at once. A hit is written
// when it ends. A failed write tells the operator once and switches recording off; tuning goes on.
class HitRecorder {
public:
    static constexpr std::int64_t kDefaultHoldOffMs = 300;

    HitRecorder(TunedSource& tuned, WallClock& clock, HitSink& sink, Prompter& prompter,
                std::int64_t holdOffMs = kDefaultHoldOffMs);

    // The status of one poll. With no signal and no hit under way it costs one comparison.
    void polled(std::int16_t status) {
        if (phase_ == Phase::Idle && status != kSignal)
            return;
        follow(status == kSignal);
    }
    // Closes a hit under way and writes it: the program is ending.
    void shutDown();
    // Stops recording without a message (the log could not be opened); a hit under way is dropped.
    void switchOff();
    void switchOn() { recording_ = true; }
    bool recording() const { return recording_; }

    // The hit under way, or nullptr. Its end is the last poll that saw the signal.
    const Hit* current() const { return phase_ == Phase::Idle ? nullptr : &hit_; }
    std::int64_t holdOffMs() const { return holdOffMs_; }

    // Whom to tell of each hit's start and end, or nullptr.
    void setMarks(HitMarks* marks) { marks_ = marks; }

    // Called after each hit is written.
    std::function<void(const Hit&)> onWritten;

private:
    static constexpr std::int16_t kSignal = 224;
    enum class Phase { Idle, On, Holding };

    void follow(bool signal);
    void begin(std::int64_t now);
    void finish(std::int64_t endMs);

    TunedSource& tuned_;
    WallClock& clock_;
    HitSink& sink_;
    Prompter& prompter_;
    HitMarks* marks_ = nullptr;
    std::int64_t holdOffMs_;
    Phase phase_ = Phase::Idle;
    bool recording_ = true;
    Hit hit_;
    std::int64_t droppedMs_ = 0; // the first poll without the signal, while holding
};

} // namespace qlm::activity
