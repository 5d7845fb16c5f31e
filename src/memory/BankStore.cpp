/*
 * Keeps the bank list Combo1 and BankFreq in step with the settings section that BankName names.
 * comboGROUP fills both from the file, and comboGROUPsave reads the list back by selecting each
 * entry in turn and writes it. Every selection fires onSelect, which shows the slot number and
 * text; savingBank_ is raised around selections made by code so that only the operator's picks
 * tune.
 */
#include "memory/BankStore.h"

#include "core/ControllerState.h"
#include "core/CycleRequests.h"
#include "tuning/Entry.h"
#include "core/FrontPanel.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "memory/BankSection.h"
#include "settings/SettingsFile.h"

namespace qlm {

BankStore::BankStore(ControllerState& state, CycleRequests& requests, FrontPanel& panel, SettingsFile& settings,
                     Prompter& prompter, Entry& entry)
    : state_(state), requests_(requests), panel_(panel), settings_(settings), prompter_(prompter), entry_(entry) {
    // The handlers capture this, so the BankStore must outlive any select or click on these two
    // controls.
    panel_.Combo1.onSelect([this] { onSelect(); });
    panel_.check1.onClick([this] { onUseBankClick(); });
}

void BankStore::comboGROUP() {
    // Both are emptied first so the combo ends with exactly the loaded slots, one entry per slot,
    // in slot order.
    state_.clearBank();
    panel_.Combo1.clear();
    BankSlots slots = BankSection::load(settings_, state_.BankName);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        state_.BankFreq[slot] = slots[slot];
        panel_.Combo1.append(std::move(slots[slot]));
    }
}

bool BankStore::comboGROUPsave() {
    // Each select below fires onSelect; savingBank_ at 1 keeps those selections from tuning.
    savingBank_ = 1;
    const int count = panel_.Combo1.count();
    std::vector<std::string> slots;
    slots.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        panel_.Combo1.select(i);
        slots.push_back(panel_.Combo1.selectedText());
    }
    const bool saved = BankSection::save(settings_, state_.BankName, slots);
    savingBank_ = 0;
    // The list is not restored here; the message tells the operator that it now shows the file,
    // which the caller's reload brings about.
    if (!saved)
        prompter_.message("QLM could not save " + state_.BankName + ": " + settings_.error() +
                          " The bank list now shows what the settings file holds.");
    return saved;
}

void BankStore::selectWithoutTuning(int slot) {
    savingBank_ = 1;
    panel_.Combo1.select(slot);
    savingBank_ = 0;
}

void BankStore::onSelect() {
    panel_.GroupChannel.set(plainNumberText(panel_.Combo1.selected()));
    panel_.Text1.set(panel_.Combo1.selectedText());
    // Only a selection with savingBank_ at 0, that is one by the operator, tunes the slot through
    // Entry::RXfreq.
    if (savingBank_ == 0)
        entry_.RXfreq();
}

void BankStore::onUseBankClick() {
    // Only turning the switch on asks the main cycle for a retune; turning it off asks nothing.
    if (panel_.check1.checked())
        requests_.retuneBankSlot();
}

} // namespace qlm
