#include "core/Clock.h"

#include <chrono>

namespace qlm {

double SteadyClock::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace qlm
