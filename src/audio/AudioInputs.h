#pragma once

#include <string>
#include <vector>

namespace qlm::audio {

// One input the sound server offers: its name (as `pactl list short sources` prints it) and what it says
// it is.
struct AudioInput {
    std::string name;
    std::string description;
};

// The sound server's inputs, monitors of its outputs among them. Empty with the reason in error when no
// server answers within a second.
std::vector<AudioInput> listAudioInputs(std::string& error);

} // namespace qlm::audio
