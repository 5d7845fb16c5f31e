#pragma once

#include <string>

namespace qlm {

struct ControllerState;
struct FrontPanel;
class FreqTable;
class PortLink;
class Prompter;
class Clock;

// The one way a tuning code reaches the radio: callers put the table's cursor on a record and call
// SendCode, which sends that record's code, shows it and holds the program for the scan time.
class Tuner {
public:
    Tuner(ControllerState& state, FrontPanel& panel, FreqTable& table, PortLink& port, Prompter& prompter,
          Clock& clock)
        : state_(state), panel_(panel), table_(table), port_(port), prompter_(prompter), clock_(clock) {}

    // Returns false, having told the operator and sent nothing, when the DECIMAL box holds a code that
    // 16 bits cannot hold; otherwise tunes and returns true.
    bool SendCode();
    // Holds the thread for the scan time: S x 0.2 ms with S read from the scroll bar now.
    void waitScanTime();
    // Whether tunes hold the thread for the scan time; off only while remote control's tunes run.
    void holdScanTime(bool hold) { hold_ = hold; }
    // The frequency tag of the record whose code SendCode last sent; empty before the first.
    const std::string& tunedTag() const { return tunedTag_; }

private:
    void ShowTuned();

    ControllerState& state_;
    FrontPanel& panel_;
    FreqTable& table_;
    PortLink& port_;
    Prompter& prompter_;
    Clock& clock_;
    std::string tunedTag_;
    bool hold_ = true;
};

} // namespace qlm
