/*
 * Stores and recalls tuning codes under the keys PRESET_1 onward in the PRESETS section. A press
 * stores CurCode first when MEMO is armed, then reads the key back, looks its code up in the
 * frequency table and sends it through the tuner.
 */
#include "memory/Presets.h"

#include "core/ControllerState.h"
#include "core/FrontPanel.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "tuning/Tuner.h"
#include "freqdb/FreqTable.h"
#include "settings/SettingsFile.h"

#include <string>

namespace qlm {

namespace {
constexpr const char* kSection = "PRESETS";
std::string presetKey(int n) { return "PRESET_" + std::to_string(n); }
} // namespace

bool Presets::press(int n) {
    const std::string key = presetKey(n);
    // A failed store is reported, but the press still disarms, beeps and goes on to recall
    // whatever the file holds.
    if (memoArmed_ == 1) {
        if (!settings_.WriteSetting(kSection, key, plainNumberText(state_.CurCode)))
            prompter_.message("QLM could not store preset " + std::to_string(n) + ": " +
                              settings_.error());
        memoArmed_ = 0;
        prompter_.beep();
        panel_.preMEMO.set("&Memo");
    }
    // A missing key reads as the default "0".
    const std::string stored = settings_.ReadSetting(kSection, key, "0", 20);
    const auto code = textToInt16(stored);
    if (!code) {
        prompter_.message(key + " holds \"" + stored + "\", which is no tuning code; nothing was tuned.");
        return false;
    }
    state_.CurCode = *code;
    if (!table_.FindFirstByCode(*code) || !tuner_.SendCode())
        return false;
    // PresetShown changes only once the code was found in the table and sent.
    state_.PresetShown = static_cast<std::int16_t>(n);
    return true;
}

void Presets::memo() {
    if (memoArmed_ == 1) {
        memoArmed_ = 0;
        panel_.preMEMO.set("&MEMO");
    } else {
        memoArmed_ = 1;
        panel_.preMEMO.set("SET &MEMO");
    }
}

} // namespace qlm
