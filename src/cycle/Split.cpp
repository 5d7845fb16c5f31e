/*
 * Switches the tuner between the split transmit and receive frequencies, either from the TX/RX
 * button or from the polled status while split mode is selected. Both paths go through toTransmit
 * and toReceive, which flip the TransmitBTN caption that holds the TX/RX state. CurCode keeps the
 * receive code throughout, so toReceive can find that record again.
 */
#include "cycle/Split.h"

#include "core/ControllerState.h"
#include "core/FrontPanel.h"
#include "tuning/Tuner.h"
#include "cycle/Scanner.h"
#include "freqdb/FreqTable.h"
#include "port/PortIo.h"

namespace qlm {

void Split::TXfreq() {
    // Saved and put back around the tune, so CurCode still names the receive frequency that
    // toReceive looks up.
    const std::int16_t receiveCode = state_.CurCode;
    if (panel_.Text1.get().empty())
        panel_.Text1.set("No DATA");
    else
        table_.FindFirstByTag(panel_.TX.get());
    tuner_.SendCode();
    state_.CurCode = receiveCode;
}

void Split::transmitButton() {
    scanner_.allModesOff();
    if (panel_.TransmitBTN.get() == kTransmitting)
        toReceive();
    else
        toTransmit();
}

void Split::follow(std::int16_t status) {
    if (!panel_.OPTIONsplit2.get())
        return;
    const bool transmitting = panel_.TransmitBTN.get() == kTransmitting;
    // Switches only on a change: a transmit status while receiving, or any other status while
    // transmitting, except the no-board status, which never switches back.
    if (status == kStatusTransmit && !transmitting)
        toTransmit();
    else if (status != kStatusTransmit && status != kStatusNoBoard && transmitting)
        toReceive();
}

void Split::toTransmit() {
    panel_.Text12.set("SPLIT TX/RX");
    panel_.TransmitBTN.set(kTransmitting);
    TXfreq();
}

void Split::toReceive() {
    panel_.TransmitBTN.set(kReceiving);
    table_.FindFirstByCode(state_.CurCode);
    tuner_.SendCode();
    panel_.Text12.set("");
}

} // namespace qlm
