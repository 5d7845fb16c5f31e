#pragma once

namespace qlm {

// Monotonic time in seconds with sub-millisecond resolution; paces the scan-time wait.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() = 0;
};

class SteadyClock final : public Clock {
public:
    double now() override;
};

} // namespace qlm
