#include "shell/Controller.h"

#include "core/PlainText.h"

namespace qlm {

Controller::Controller(PortIo& io, SettingsFile& settings, Prompter& prompter, Clock& clock)
    : table(prompter), port(io, state, prompter), portSettings(state, panel, port),
      tuner(state, panel, table, port, prompter, clock), database(state, panel, table, prompter, programEnd),
      databasePanel(table, tuner, database, prompter), entry(state, panel, table, tuner, prompter),
      bank(state, requests, panel, settings, prompter, entry), presets(state, panel, settings, table, tuner, prompter),
      keypad(state, requests, panel, prompter, bank), scanner(state, panel, table, tuner, entry, presets, prompter),
      split(state, panel, table, tuner, scanner),
      cycle({state, requests, panel, table, port, prompter, database, tuner, entry, split, scanner, programEnd}),
      startup({state, panel, settings, prompter, database, bank, port, programEnd}), settings_(settings),
      prompter_(prompter) {}

std::string Controller::databaseFile() const { return panel.CD1FileName.get(); }

void Controller::closeTable() { table.close(); }

void Controller::reopenTable() { database.LoadDataBase(); }

void Controller::reloadBank(std::string_view section) {
    // Section names match as the settings file matches them: letter case and blanks around do not count.
    const auto key = [](std::string_view name) { return text::lowered(text::trimmed(name)); };
    if (key(state.BankName) != key(section))
        return;
    // The list shows the new slots with the same one selected; the radio stays where it is, and so does
    // the display that shows it.
    const int selected = panel.Combo1.selected();
    const std::string frequency = panel.Text1.get();
    const std::string slot = panel.GroupChannel.get();
    bank.comboGROUP();
    bank.selectWithoutTuning(selected < 0 ? 0 : selected);
    panel.Text1.set(frequency);
    panel.GroupChannel.set(slot);
}

bool Controller::settling() const { return panel.Text1.get() == "QLM" || database.choosing(); }

bool Controller::tuneTag(const std::string& tag) {
    if (!table.holdsTag(tag))
        return false;
    panel.Text1.set(tag);
    entry.RXfreq();
    return true;
}

bool Controller::pickBankSlot(int slot) {
    if (slot < 0 || slot >= panel.Combo1.count())
        return false;
    const std::string& tag = panel.Combo1.entries()[static_cast<std::size_t>(slot)];
    if (tag.empty() || !table.holdsTag(tag))
        return false;
    panel.Combo1.select(slot);
    return true;
}

bool Controller::setTxTag(const std::string& tag) {
    if (!table.holdsTag(tag))
        return false;
    panel.TX.set(tag);
    return true;
}

} // namespace qlm
