#include "shell/Controller.h"

namespace qlm {

Controller::Controller(PortIo& io, SettingsFile& settings, Prompter& prompter, Clock& clock)
    : table(prompter), port(io, state, prompter), portSettings(state, panel, port),
      tuner(state, panel, table, port, prompter, clock), database(state, panel, table, prompter),
      databasePanel(table, tuner, database, prompter), entry(state, panel, table, tuner, prompter),
      bank(state, panel, settings, prompter, entry), presets(state, panel, settings, table, tuner, prompter),
      keypad(state, panel, prompter, bank), scanner(state, panel, table, tuner, entry, presets, prompter),
      split(state, panel, table, tuner, scanner),
      cycle({state, panel, table, port, prompter, database, tuner, entry, split, scanner, programEnd}),
      startup({state, panel, settings, prompter, database, bank, port, programEnd}) {}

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
