#pragma once

#include <cstdint>

namespace qlm {

struct ControllerState;
struct FrontPanel;
class SettingsFile;
class FreqTable;
class Prompter;
class Tuner;

// Ten presets of tuning codes in the settings section PRESETS; preset 10 is the priority channel.
class Presets {
public:
    Presets(ControllerState& state, FrontPanel& panel, SettingsFile& settings, FreqTable& table, Tuner& tuner,
            Prompter& prompter)
        : state_(state), panel_(panel), settings_(settings), table_(table), tuner_(tuner),
          prompter_(prompter) {}

    // A press of preset n (1 to 10): stores CurCode first when MEMO is armed, then recalls the preset.
    // Returns false when the recall could not finish (no table open, a stored value that is no code).
    bool press(int n);
    // The MEMO button: arms or disarms the next store.
    void memo();
    bool memoArmed() const { return memoArmed_ == 1; }

private:
    ControllerState& state_;
    FrontPanel& panel_;
    SettingsFile& settings_;
    FreqTable& table_;
    Tuner& tuner_;
    Prompter& prompter_;
    std::int16_t memoArmed_ = 0; // MemoArmed: the next preset press stores first
};

} // namespace qlm
