/*
 * OK sets the port name and base from Option1: LPT1 at 888 when it is set, LPT2 at 632 otherwise.
 * A click on the PORT label only shows PortLink's register readout.
 */
#include "port/PortSettings.h"

#include "core/ControllerState.h"
#include "core/FrontPanel.h"
#include "port/PortLink.h"

namespace qlm {

void PortSettings::ok() {
    if (panel_.Option1.get()) {
        state_.PortName = "LPT1";
        state_.PortBase = kLpt1Data;
    } else {
        state_.PortName = "LPT2";
        state_.PortBase = kLpt2Data;
    }
}

void PortSettings::portLabelClicked() { port_.PortReadout(); }

} // namespace qlm
