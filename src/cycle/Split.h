#pragma once

#include <cstdint>

namespace qlm {

struct ControllerState;
struct FrontPanel;
class FreqTable;
class Tuner;
class Scanner;

// Split transmit: the TX frequency while the operator keys the transmitter, the receive frequency after.
// The TX/RX state is the caption of TransmitBTN.
class Split {
public:
    static constexpr const char* kTransmitting = "T X  ACTIVE";
    static constexpr const char* kReceiving = "RECEIVING";

    Split(ControllerState& state, FrontPanel& panel, FreqTable& table, Tuner& tuner, Scanner& scanner)
        : state_(state), panel_(panel), table_(table), tuner_(tuner), scanner_(scanner) {}

    // Tunes the tag in TX and leaves CurCode as it was. Passes over its own failures.
    void TXfreq();
    // The TX/RX button: every scanning mode off, then the other of the two frequencies, in either mode.
    void transmitButton();
    // The cycle's switch on the polled status, while split mode is selected; once per change.
    void follow(std::int16_t status);

private:
    void toTransmit();
    void toReceive();

    ControllerState& state_;
    FrontPanel& panel_;
    FreqTable& table_;
    Tuner& tuner_;
    Scanner& scanner_;
};

} // namespace qlm
