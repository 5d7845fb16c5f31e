#include "core/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <functional>

namespace qlm {

namespace {

timespec toTimespec(double seconds) {
    const double whole = std::floor(seconds);
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(whole);
    ts.tv_nsec = std::min(static_cast<long>((seconds - whole) * 1e9), 999'999'999L);
    return ts;
}

} // namespace

double SteadyClock::now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void SteadyClock::waitUntil(double target) {
    // Sleep on the same clock to an absolute time, so a signal that cuts the sleep short costs nothing:
    // the next round sleeps on to the same wake time.
    const double start = now();
    if (lateCount_ > 0 && start - lastLearned_ > kForgetAfter) {
        lateCount_ = 0;
        lateNext_ = 0;
        margin_ = kStartMargin;
    }
    const double wake = target - margin_;
    const timespec wakeAt = toTimespec(wake);
    for (double t = start; t < wake; t = now()) {
        // It returns the error rather than setting errno.
        const int error = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wakeAt, nullptr);
        if (error == 0) {
            const double woke = now();
            learn(woke, woke - wake);
            break;
        }
        if (error != EINTR)
            break; // a clock that cannot sleep still waits: the reads below hold the thread
    }
    // The last stretch: the wait ends with the first reading at or past the target, as a busy wait does.
    while (target > now()) {
    }
}

void SteadyClock::learn(double wokeAt, double lateness) {
    lastLearned_ = wokeAt;
    late_[lateNext_] = std::max(lateness, 0.0);
    lateNext_ = (lateNext_ + 1) % late_.size();
    lateCount_ = std::min(lateCount_ + 1, late_.size());
    if (lateCount_ < 8)
        return; // too few to judge: keep the cautious start
    // The second largest of the recent latencies, with a little room, so a wake-up later than the margin is
    // rare and the reading through the margin stays short.
    std::array<double, 64> recent{};
    std::copy_n(late_.begin(), lateCount_, recent.begin());
    std::nth_element(recent.begin(), recent.begin() + 1, recent.begin() + static_cast<long>(lateCount_),
                     std::greater<>());
    margin_ = std::clamp(recent[1] + 10e-6, kMinMargin, kMaxMargin);
}

} // namespace qlm
