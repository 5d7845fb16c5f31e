#pragma once

#include "port/PortIo.h"

#include <cstdint>

namespace qlm {

struct ControllerState;
class Prompter;

// The three operations on the board: a tuning code out, the status poll, and the register readout.
class PortLink {
public:
    PortLink(PortIo& io, ControllerState& state, Prompter& prompter)
        : io_(io), state_(state), prompter_(prompter) {}

    // The code's low 8 bits to the data register at PortBase: -5 arrives as 251, 300 as 44.
    void WriteCode(std::int16_t code);
    // Writes 0 to the status address, then reads it back; nothing between the two.
    std::int16_t PollStatus();
    // Shows what 890 and then 888 read, whichever port is chosen; writes nothing.
    void PortReadout();

private:
    PortIo& io_;
    ControllerState& state_;
    Prompter& prompter_;
};

} // namespace qlm
