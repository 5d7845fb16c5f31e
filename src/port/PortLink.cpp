#include "port/PortLink.h"

#include "core/ControllerState.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"

#include <cstdio>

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

namespace {

// Upper-case hex digits without a prefix: 890 gives "37A".
std::string hexDigits(std::uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(address));
    return text;
}

} // namespace

// The boxes name the addresses the link really reads, so a card at 0xd010 shows "Port D012=" and
// "Port &HD010="; on the standard addresses they read "Port 37A=" and "Port &H378=".
void PortLink::PortReadout() {
    const int control = io_.read(kStatusAddress);
    prompter_.message("Port " + hexDigits(io_.physical(kStatusAddress)) + "=" + signedNumberText(control));
    const int data = io_.read(kLpt1Data);
    prompter_.message("Port &H" + hexDigits(io_.physical(kLpt1Data)) + "=" + signedNumberText(data));
}

} // namespace qlm
