/*
 * Plays the tuner board for the simulated link. Writes to the two data registers latch the byte
 * and retune the board, and any other write is ignored. A status read counts the poll and answers
 * from status(), whose model uses the operator-side flags and carriers set through the header's
 * setters.
 */
#include "port/SimulatedBoard.h"

namespace qlm {

void SimulatedBoard::write(std::uint16_t address, std::uint8_t value) {
    switch (address) {
    case kLpt1Data:
        lpt1Latch_ = value;
        break;
    case kLpt2Data:
        lpt2Latch_ = value;
        break;
    default: // the status poll's write of 0 changes nothing on the board
        return;
    }
    // Only data writes reach here, so the status poll's write neither retunes the board nor counts
    // as a write.
    tunedCode_ = value;
    ++dataWrites_;
}

std::uint8_t SimulatedBoard::read(std::uint16_t address) {
    switch (address) {
    case kLpt1Data:
        return lpt1Latch_;
    case kLpt2Data:
        return lpt2Latch_;
    case kStatusAddress:
        ++statusPolls_;
        lastStatus_ = status();
        return lastStatus_;
    default:
        return 0xFF; // nothing decodes other addresses: the bus floats high
    }
}

std::uint8_t SimulatedBoard::latched(std::uint16_t dataAddress) const {
    return dataAddress == kLpt2Data ? lpt2Latch_ : lpt1Latch_;
}

std::uint8_t SimulatedBoard::status() const {
    if (unplugged_)
        return kStatusNoBoard;
    if (keyed_)
        return kStatusTransmit;
    // The checks run in priority order, so an unplugged board reports 226 even when keyed. A
    // pinned_ with no value never equals a code, so only the carrier table counts then.
    if (carriers_[tunedCode_] || pinned_ == tunedCode_)
        return kStatusSignal;
    return kIdleStatus;
}

} // namespace qlm
