#pragma once

#include "audio/ClipRecorder.h"

#include <string>

namespace qlm {
class SettingsFile;
}

namespace qlm::activity {

// The settings file's [RECORDING] section: whether a clip is recorded per hit, from which input, with how
// much before and after it, and how much room the clips may take.
//   ENABLED=1  INPUT=  PRE_ROLL_MS=1000  HANG_MS=1000  MAX_MB=1024
struct AudioSettings {
    static constexpr const char* kSection = "RECORDING";

    bool enabled = false;
    audio::ClipSettings clips;

    static AudioSettings read(SettingsFile& settings);
    // The operator's choice in the Activity window.
    static void saveChoice(SettingsFile& settings, bool enabled, const std::string& input);
};

} // namespace qlm::activity
