/*
 * Reads and writes a bank as one settings section whose keys are the slot numbers written as plain
 * text. Saving deletes the section and rewrites it inside one batch, so the commit's result alone
 * decides success.
 */
#include "memory/BankSection.h"

#include "core/TextNumber.h"
#include "settings/SettingsFile.h"

namespace qlm {

namespace {
constexpr int kSlotCapacity = 20;
}

BankSlots BankSection::load(SettingsFile& settings, std::string_view section) {
    BankSlots slots;
    for (int slot = 0; slot < kBankSlots; ++slot)
        slots[static_cast<std::size_t>(slot)] =
            settings.ReadSetting(section, plainNumberText(slot), "", kSlotCapacity);
    return slots;
}

bool BankSection::save(SettingsFile& settings, std::string_view section,
                       const std::vector<std::string>& slots) {
    settings.beginBatch();
    // The section is deleted first so keys beyond slots.size(), left by an earlier longer save, do
    // not survive.
    settings.DeleteSettingsSection(section);
    for (std::size_t i = 0; i < slots.size(); ++i)
        settings.WriteSetting(section, plainNumberText(static_cast<long>(i)), slots[i]);
    return settings.commitBatch();
}

} // namespace qlm
