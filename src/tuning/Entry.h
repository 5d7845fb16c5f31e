#pragma once

namespace qlm {

struct ControllerState;
struct FrontPanel;
class FreqTable;
class Prompter;
class Tuner;

// Tuning by a typed frequency tag or CB channel, and stepping up and down through the table or the bank.
class Entry {
public:
    Entry(ControllerState& state, FrontPanel& panel, FreqTable& table, Tuner& tuner, Prompter& prompter)
        : state_(state), panel_(panel), table_(table), tuner_(tuner), prompter_(prompter) {}

    void RXfreq();    // the tag in Text1
    void CBchannel(); // the channel number in Text2
    void tuneUp();    // Command1
    void tuneDown();  // Command2
    // Puts the bank's slot into Text1, tunes it with RXfreq and shows the slot number in GroupChannel.
    void tuneBankSlot(int slot);

private:
    void stepTable(bool up);
    void stepBank(bool up);

    ControllerState& state_;
    FrontPanel& panel_;
    FreqTable& table_;
    Tuner& tuner_;
    Prompter& prompter_;
};

} // namespace qlm
