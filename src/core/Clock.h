#pragma once

#include <array>
#include <cstddef>

namespace qlm {

// Monotonic time in seconds with sub-millisecond resolution; paces the scan-time wait.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() = 0;
    // Holds the thread until the first reading of now() that is not below target, and handles nothing
    // meanwhile. This one reads the clock again and again; a real clock may sleep through most of it.
    virtual void waitUntil(double target) {
        while (target > now()) {
        }
    }
};

// CLOCK_MONOTONIC. Its wait sleeps until shortly before the target and reads the clock only over the last
// stretch, whose length follows the wake-up latencies measured in the recent waits.
class SteadyClock final : public Clock {
public:
    double now() override;
    void waitUntil(double target) override;

    // The stretch before the target that the next wait reads the clock through instead of sleeping.
    double spinMargin() const { return margin_; }

    static constexpr double kStartMargin = 150e-6;
    static constexpr double kMinMargin = 20e-6;
    // A machine whose wake-ups come later than this is so busy that a spinning thread loses the CPU too:
    // spinning longer would burn the time without ending the wait sooner.
    static constexpr double kMaxMargin = 1e-3;
    // Latencies older than this are forgotten. A wait no longer than the margin does not sleep and so
    // measures nothing; without forgetting, a margin grown on a busy moment would never shrink again.
    static constexpr double kForgetAfter = 2.0;

private:
    void learn(double wokeAt, double lateness);

    // Wake-up latencies of the last sleeps, in seconds.
    std::array<double, 64> late_{};
    std::size_t lateCount_ = 0;
    std::size_t lateNext_ = 0;
    double lastLearned_ = 0;
    double margin_ = kStartMargin;
};

} // namespace qlm
