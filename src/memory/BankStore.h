#pragma once

#include <cstdint>

namespace qlm {

struct ControllerState;
class CycleRequests;
struct FrontPanel;
class SettingsFile;
class Prompter;
class Entry;

// The loaded bank: its 100 slots in the bank list Combo1 and in BankFreq, loaded from and saved to the
// settings section that BankName names; picking a slot tunes it; the Use BANK switch hands bank mode to
// the main cycle.
class BankStore {
public:
    BankStore(ControllerState& state, CycleRequests& requests, FrontPanel& panel, SettingsFile& settings,
              Prompter& prompter, Entry& entry);

    void comboGROUP();
    // Returns false, having told the operator, when the file could not be written; the caller's reload then
    // shows what the file holds, so list and file never disagree silently.
    bool comboGROUPsave();
    bool saving() const { return savingBank_ == 1; }
    // Selects a slot as a save's walk through the list does: shown, not tuned.
    void selectWithoutTuning(int slot);

private:
    void onSelect();
    void onUseBankClick();

    ControllerState& state_;
    CycleRequests& requests_;
    FrontPanel& panel_;
    SettingsFile& settings_;
    Prompter& prompter_;
    Entry& entry_;
    // SavingBank: while a save walks the list, selecting a slot must not tune it.
    std::int16_t savingBank_ = 0;
};

} // namespace qlm
