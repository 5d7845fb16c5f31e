#pragma once

#include "support/TempDir.h"

#include <string>
#include <sys/types.h>

namespace qlm::test {

// A sound server of the test's own: PulseAudio with a null output "qlmtest" (whose monitor is the input
// "qlmtest.monitor") and an input "tone" that plays 1 kHz, on a socket in a temporary folder. While it
// runs, PULSE_SERVER points this process (and the programs it starts) at it. Root may run it: it gets a
// runtime folder and a home of its own.
class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Whether it started; else why not (not installed, did not answer).
    bool running() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    const std::string& address() const { return address_; }

private:
    TempDir dir_;
    pid_t pid_ = -1;
    std::string address_;
    std::string problem_;
    std::string previous_;
    bool hadPrevious_ = false;
};

} // namespace qlm::test
