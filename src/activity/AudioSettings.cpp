/*
 * Reads the [RECORDING] section into AudioSettings, turning each numeric key into a whole number
 * kept within its range, and writes back only the operator's on/off choice and input name.
 */
#include "activity/AudioSettings.h"

#include "core/TextNumber.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cmath>

namespace qlm::activity {

namespace {

// A whole number from the section, kept within [low, high]; a missing or empty key is the default.
std::int64_t number(SettingsFile& settings, const char* key, std::int64_t fallback, std::int64_t low,
                    std::int64_t high) {
    // Only blank text counts as missing: a key holding spaces alone also falls back to the
    // default.
    const std::string text = settings.ReadSetting(AudioSettings::kSection, key, "", 32);
    if (text.find_first_not_of(' ') == std::string::npos)
        return fallback;
    // The value is rounded before clamping, so ENABLED=0.6 becomes 1 and records, and ENABLED=7
    // clamps to 1 as well.
    const double value = std::round(numericValue(text));
    return static_cast<std::int64_t>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

} // namespace

AudioSettings AudioSettings::read(SettingsFile& settings) {
    AudioSettings s;
    s.enabled = number(settings, "ENABLED", 0, 0, 1) == 1;
    s.clips.input = settings.ReadSetting(kSection, "INPUT", "", 256);
    s.clips.preRollMs = number(settings, "PRE_ROLL_MS", 1000, 0, 10'000);
    s.clips.hangMs = number(settings, "HANG_MS", 1000, 0, 60'000);
    // MAX_MB is in mebibytes: the default 1024 gives 1'073'741'824 bytes, and the floor of 1 keeps
    // the cap above zero.
    s.clips.maxBytes = number(settings, "MAX_MB", 1024, 1, 1'048'576) * 1024 * 1024;
    return s;
}

void AudioSettings::saveChoice(SettingsFile& settings, bool enabled, const std::string& input) {
    settings.WriteSetting(kSection, "ENABLED", enabled ? "1" : "0");
    settings.WriteSetting(kSection, "INPUT", input);
}

} // namespace qlm::activity
