#include "port/PortLink.h"

#include "core/ControllerState.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"

namespace qlm {

void PortLink::WriteCode(std::int16_t code) {
    lastCode_ = code;
    io_.write(static_cast<std::uint16_t>(state_.PortBase), static_cast<std::uint8_t>(code & 0xFF));
}

std::int16_t PortLink::PollStatus() {
    io_.write(kStatusAddress, 0);
    lastStatus_ = io_.read(kStatusAddress);
    return lastStatus_;
}

void PortLink::PortReadout() {
    const int control = io_.read(kStatusAddress);
    prompter_.message("Port 37A=" + signedNumberText(control));
    const int data = io_.read(kLpt1Data);
    prompter_.message("Port &H378=" + signedNumberText(data));
}

} // namespace qlm
