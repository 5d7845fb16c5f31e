#pragma once

#include "core/Clock.h"

namespace qlm::test {

// A clock that moves on by a fixed step at every reading, so a busy wait ends after a known number of reads.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double start = 1000.0, double step = 0.0001) : time(start), step(step) {}
    double now() override {
        ++reads;
        const double t = time;
        time += step;
        return t;
    }
    double time;
    double step;
    long reads = 0;
};

} // namespace qlm::test
