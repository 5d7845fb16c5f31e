#pragma once

#include "core/ScanMode.h"

#include <cstdint>
#include <optional>

namespace qlm {

struct ControllerState;
struct FrontPanel;
class FreqTable;
class Prompter;
class Tuner;
class Entry;
class Presets;

// Scan, seek and memo scan, with the priority visit and lockouts: the mode buttons, the lock buttons and
// the scanning step that the main cycle runs once a tick.
class Scanner {
public:
    Scanner(ControllerState& state, FrontPanel& panel, FreqTable& table, Tuner& tuner, Entry& entry,
            Presets& presets, Prompter& prompter);

    void scanButton();     // Command4
    void seekButton();     // Command3
    void memoScanButton(); // memoscan
    void lockButton();     // Command5
    void unlockButton();   // Command6
    // Every scanning mode off, as the TX/RX button does before it switches.
    void allModesOff();

    // One step, given the status the tick polled. Runs only while a mode is on.
    void step(std::int16_t status);

    ScanMode mode() const { return mode_; }

    void ClearPresetMarks();
    void MarkPreset();

private:
    void onUseLockoutsClick();
    void setLock(const char* mark);
    void memoScanStep();
    void stepBank();
    void stepTable();
    void failed();
    void seekOff();
    void scanOff();
    void memoScanOff();

    ControllerState& state_;
    FrontPanel& panel_;
    FreqTable& table_;
    Tuner& tuner_;
    Entry& entry_;
    Presets& presets_;
    Prompter& prompter_;
    ScanMode mode_ = ScanMode::None;
    // Every other priority-scan step visits preset 10; the code the scan left for it comes back after.
    std::int16_t priorityTurn_ = 0; // PriorityTurn
    std::int16_t savedCode_ = 0;    // SavedCode
    // The record a table scan had reached when it left for the priority channel; it goes on from there.
    std::optional<std::int64_t> priorityReturn_;
};

} // namespace qlm
