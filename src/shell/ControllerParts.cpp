/*
 * Builds every subsystem over the given port access, settings file, prompter and clock, handing
 * each the shared state, panel and sibling parts it uses.
 */
#include "shell/ControllerParts.h"

namespace qlm {

// Members initialize in the header's declaration order, and each part here takes only members
// declared above it, so moving a member down the header could hand a part one not yet constructed.
ControllerParts::ControllerParts(PortIo& io, SettingsFile& settings, Prompter& prompter, Clock& clock)
    : settings(settings), prompter(prompter), table(prompter), port(io, state, prompter),
      portSettings(state, panel, port), tuner(state, panel, table, port, prompter, clock),
      database(panel, table, prompter, programEnd), databasePanel(table, tuner, database, prompter),
      entry(state, panel, table, tuner, prompter), bank(state, requests, panel, settings, prompter, entry),
      presets(state, panel, settings, table, tuner, prompter), keypad(state, requests, panel, prompter, bank),
      scanner(state, panel, table, tuner, entry, presets, prompter),
      split(state, panel, table, tuner, scanner), cycle({state, requests, panel, table, port, prompter,
                                                         database, tuner, entry, split, scanner, programEnd}),
      startup({state, panel, settings, prompter, database, bank, port, programEnd}) {}

} // namespace qlm
