#pragma once

#include "port/KernelPorts.h"
#include "port/PortIo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qlm {

class SettingsFile;
class SimulatedBoard;

// The link to the board that the settings file's [LINK] section chooses (TYPE = simulated, direct or
// devport; DEVICE = the device file for devport; LPT1, LPT2 and STATUS = where a real link finds 888, 632
// and 890 on a card elsewhere). A real link that cannot be opened leaves the program on the simulated
// board, with the reason in problem. When a real
// link fails, an address is junk, or none is set while the kernel knows no port at 0x378, problem also
// names the parallel ports the kernel knows.
struct BoardLink {
    std::unique_ptr<PortIo> io;
    SimulatedBoard* simulated = nullptr; // set when io is the simulated board
    std::string problem;                 // what the operator must be told, or empty
};

// Drops every capability of the process; false with the reason when it cannot.
using CapabilityDrop = bool (*)(std::string& error);
using KernelPortList = std::function<std::vector<KernelParallelPort>()>;

// Opens the link and then drops every capability, whatever the link, so nothing after it (the window,
// its plugins, the file dialog) runs privileged. When the drop fails a real link is closed again and the
// program runs on the simulated board, saying so.
BoardLink openBoardLink(SettingsFile& settings, CapabilityDrop drop = nullptr);
// The same with the kernel's list of ports given, for tests.
BoardLink openBoardLink(SettingsFile& settings, const KernelPortList& kernelPorts, CapabilityDrop drop = nullptr);

} // namespace qlm
