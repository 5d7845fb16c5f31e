#include "memory/BankStore.h"

#include "core/ControllerState.h"
#include "tuning/Entry.h"
#include "core/FrontPanel.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "settings/SettingsFile.h"

namespace qlm {

namespace {
constexpr int kSlotCapacity = 20;
}

BankStore::BankStore(ControllerState& state, FrontPanel& panel, SettingsFile& settings, Prompter& prompter,
                     Entry& entry)
    : state_(state), panel_(panel), settings_(settings), prompter_(prompter), entry_(entry) {
    panel_.Combo1.onSelect([this] { onSelect(); });
    panel_.check1.onClick([this] { onUseBankClick(); });
}

void BankStore::comboGROUP() {
    state_.clearBank();
    panel_.Combo1.clear();
    for (int slot = 0; slot < kBankSlots; ++slot) {
        std::string text = settings_.ReadSetting(state_.BankName, plainNumberText(slot), "", kSlotCapacity);
        state_.BankFreq[static_cast<std::size_t>(slot)] = text;
        panel_.Combo1.append(std::move(text));
    }
}

bool BankStore::comboGROUPsave() {
    savingBank_ = 1;
    const int count = panel_.Combo1.count();
    // One replacement of the file for the whole bank: a crash halfway never leaves a bank cut short.
    settings_.beginBatch();
    settings_.DeleteSettingsSection(state_.BankName);
    for (int i = 0; i < count; ++i) {
        panel_.Combo1.select(i);
        settings_.WriteSetting(state_.BankName, plainNumberText(i), panel_.Combo1.selectedText());
    }
    const bool saved = settings_.commitBatch();
    savingBank_ = 0;
    if (!saved)
        prompter_.message("QLM could not save " + state_.BankName + ": " + settings_.lastError() +
                          " The bank list now shows what the settings file holds.");
    return saved;
}

void BankStore::onSelect() {
    panel_.GroupChannel.set(plainNumberText(panel_.Combo1.selected()));
    panel_.Text1.set(panel_.Combo1.selectedText());
    if (savingBank_ == 0)
        entry_.RXfreq();
}

void BankStore::onUseBankClick() {
    if (panel_.check1.checked())
        state_.GroupLoaded = 1;
}

} // namespace qlm
