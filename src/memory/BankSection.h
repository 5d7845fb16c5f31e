#pragma once

#include "core/ControllerState.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class SettingsFile;

using BankSlots = std::array<std::string, kBankSlots>;

// A bank as the settings file holds it: the section named after the bank, keys "0" to "99", each value
// a frequency tag, a missing key or an empty value an empty slot.
class BankSection {
public:
    // Slot i is key i cut to 19 characters, as the bank list loads it.
    static BankSlots load(SettingsFile& settings, std::string_view section);
    // Replaces the section with one key per entry, empty entries as empty values, in one replacement of
    // the file: a crash halfway never leaves a bank cut short. False when the file could not be written;
    // the settings file's error() says why and the section is as it was.
    static bool save(SettingsFile& settings, std::string_view section, const std::vector<std::string>& slots);
};

} // namespace qlm
