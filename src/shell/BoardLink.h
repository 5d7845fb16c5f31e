#pragma once

#include "port/PortIo.h"

#include <memory>
#include <string>

namespace qlm {

class SettingsFile;
class SimulatedBoard;

// The link to the board that the settings file's [LINK] section chooses (TYPE = simulated, direct or
// devport; DEVICE = the device file for devport). A real link that cannot be opened leaves the program on
// the simulated board, with the reason in problem; once a real port is open every capability is dropped.
struct BoardLink {
    std::unique_ptr<PortIo> io;
    SimulatedBoard* simulated = nullptr; // set when io is the simulated board
    std::string problem;                 // what the operator must be told, or empty
};

BoardLink openBoardLink(SettingsFile& settings);

} // namespace qlm
