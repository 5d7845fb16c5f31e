#include "core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/time.h>

namespace qlm::test {
namespace {

double monotonicNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Lengths around the spin margin, the scan times 1 and 50, and a target already passed.
constexpr double kLengths[] = {-0.001, 0.0, 2e-6, 50e-6, 0.0002, 0.0005, 0.002, 0.01};

// The wait may sleep through most of its length; it must still never end before its target, as read on
// the clock itself and on the system's monotonic clock beside it.
TEST(SteadyClockWait, NeverEndsBeforeItsTarget) {
    SteadyClock clock;
    for (int round = 0; round < 15; ++round)
        for (double length : kLengths) {
            const double target = clock.now() + length;
            clock.waitUntil(target);
            EXPECT_GE(clock.now(), target) << length;
            EXPECT_GE(monotonicNow(), target) << length;
        }
    EXPECT_GE(clock.spinMargin(), SteadyClock::kMinMargin);
    EXPECT_LE(clock.spinMargin(), SteadyClock::kMaxMargin);
}

volatile std::sig_atomic_t alarms = 0;
void countAlarm(int) { alarms = alarms + 1; }

// A signal handled during the wait (the program's stop signals have handlers) cuts the sleep short; the
// wait then sleeps on to the same target instead of ending early.
TEST(SteadyClockWait, SignalsCuttingTheSleepShortDoNotShortenIt) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = countAlarm;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    const itimerval every300us{{0, 300}, {0, 300}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every300us, nullptr), 0);

    SteadyClock clock;
    for (int round = 0; round < 10; ++round)
        for (double length : {0.0002, 0.002, 0.01}) {
            const double target = clock.now() + length;
            clock.waitUntil(target);
            EXPECT_GE(monotonicNow(), target) << length;
        }

    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_GT(alarms, 10);
    EXPECT_LE(clock.spinMargin(), SteadyClock::kMaxMargin);
}

} // namespace
} // namespace qlm::test
