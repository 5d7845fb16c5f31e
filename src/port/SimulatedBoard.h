#pragma once

#include "port/PortIo.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qlm {

// The tuner board in software: the default link, so the program runs anywhere.
// It latches what is written to each data register and answers a status read from a small model:
// the board unplugged (226) before the transmitter keyed (232) before a carrier on the tuned code (224),
// else idle (228). The tuned code is the one last written to either data register.
class SimulatedBoard final : public PortIo {
public:
    static constexpr std::uint8_t kIdleStatus = 228;

    void write(std::uint16_t address, std::uint8_t value) override;
    std::uint8_t read(std::uint16_t address) override;
    std::string describe() const override { return "simulated board"; }

    // What the program has done to the board.
    std::uint8_t latched(std::uint16_t dataAddress) const; // 888 or 632; 0 until written
    std::uint8_t tunedCode() const { return tunedCode_; }
    std::uint64_t dataWrites() const { return dataWrites_; }
    std::uint64_t statusPolls() const { return statusPolls_; } // reads of the status address
    std::uint8_t lastStatus() const { return lastStatus_; }

    // The operator's side of the board.
    void setKeyed(bool keyed) { keyed_ = keyed; }
    void setUnplugged(bool unplugged) { unplugged_ = unplugged; }
    void setCarrier(std::uint8_t code, bool on) { carriers_[code] = on; }
    bool carrier(std::uint8_t code) const { return carriers_[code]; }
    void clearCarriers() { carriers_.fill(false); }
    // The operator's own carrier, pinned on one code; the band's carriers coming and going never touch it.
    void pinCarrier(std::optional<std::uint8_t> code) { pinned_ = code; }
    std::optional<std::uint8_t> pinnedCarrier() const { return pinned_; }
    bool keyed() const { return keyed_; }
    bool unplugged() const { return unplugged_; }

    std::uint8_t status() const;

private:
    std::uint8_t lpt1Latch_ = 0;
    std::uint8_t lpt2Latch_ = 0;
    std::uint8_t tunedCode_ = 0;
    std::uint8_t lastStatus_ = kIdleStatus;
    std::uint64_t dataWrites_ = 0;
    std::uint64_t statusPolls_ = 0;
    bool keyed_ = false;
    bool unplugged_ = false;
    std::array<bool, 256> carriers_{};
    std::optional<std::uint8_t> pinned_;
};

} // namespace qlm
