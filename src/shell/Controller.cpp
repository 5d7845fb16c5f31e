#include "shell/Controller.h"

namespace qlm {

Controller::Controller(PortIo& io, SettingsFile& settings, Prompter& prompter, Clock& clock)
    : table(prompter), port(io, state, prompter), portSettings(state, panel, port),
      tuner(state, panel, table, port, prompter, clock), database(state, panel, table, prompter, programEnd),
      databasePanel(table, tuner, database, prompter), entry(state, panel, table, tuner, prompter),
      bank(state, panel, settings, prompter, entry), presets(state, panel, settings, table, tuner, prompter),
      keypad(state, panel, prompter, bank), scanner(state, panel, table, tuner, entry, presets, prompter),
      split(state, panel, table, tuner, scanner),
      cycle({state, panel, table, port, prompter, database, tuner, entry, split, scanner, programEnd}),
      startup({state, panel, settings, prompter, database, bank, port, programEnd}) {}

bool Controller::settling() const { return panel.Text1.get() == "QLM" || database.choosing(); }

} // namespace qlm
