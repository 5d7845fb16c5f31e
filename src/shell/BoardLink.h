#pragma once

#include "port/PortIo.h"

#include <memory>
#include <string>

namespace qlm {

class SettingsFile;
class SimulatedBoard;

// The link to the board that the settings file's [LINK] section chooses (TYPE = simulated, direct or
// devport; DEVICE = the device file for devport). A real link that cannot be opened leaves the program on
// the simulated board, with the reason in problem.
struct BoardLink {
    std::unique_ptr<PortIo> io;
    SimulatedBoard* simulated = nullptr; // set when io is the simulated board
    std::string problem;                 // what the operator must be told, or empty
};

// Drops every capability of the process; false with the reason when it cannot.
using CapabilityDrop = bool (*)(std::string& error);

// Opens the link and then drops every capability, whatever the link, so nothing after it (the window,
// its plugins, the file dialog) runs privileged. When the drop fails a real link is closed again and the
// program runs on the simulated board, saying so.
BoardLink openBoardLink(SettingsFile& settings, CapabilityDrop drop = nullptr);

} // namespace qlm
