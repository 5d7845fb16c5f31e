#pragma once

namespace qlm {

struct ControllerState;
struct FrontPanel;
class PortLink;

// The port settings dialog CONFIG: its option buttons and scroll bar live on the front panel; OK applies
// the port choice, and a click on "PORT" shows the register readout.
class PortSettings {
public:
    PortSettings(ControllerState& state, FrontPanel& panel, PortLink& port)
        : state_(state), panel_(panel), port_(port) {}

    void ok();
    void portLabelClicked();

private:
    ControllerState& state_;
    FrontPanel& panel_;
    PortLink& port_;
};

} // namespace qlm
