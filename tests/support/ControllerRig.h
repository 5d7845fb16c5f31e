#pragma once

#include "port/SimulatedBoard.h"
#include "settings/SettingsFile.h"
#include "shell/Controller.h"
#include "shell/ControllerParts.h"
#include "support/FakeClock.h"
#include "support/RecordingPort.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <string>
#include <vector>

namespace qlm::test {

// A whole controller on the simulated board, with a real temporary settings file, a real SQLite table and
// a scripted prompter: the one rig of the behaviour tests (ControllerFixture), the window tests (SessionRig)
// and the benchmarks.
struct ControllerRig {
    TempDir dir;
    SimulatedBoard board;
    RecordingPort port{board};
    SettingsFile settings{dir.file("QLM4.INI")};
    ScriptedPrompter prompter;
    FakeClock clock;
    // The parts the tests drive and inspect one by one, and the facade over them that the window, remote
    // control, the activity log and the channel lists use.
    ControllerParts c{port, settings, prompter, clock};
    Controller controller{c};

    ControllerRig();

    // Makes a database of these records and opens it, cursor on its first record.
    std::string openTable(const std::vector<Row>& rows, const std::string& name = "table.mdb");
    // Opens a copy of the template: all 256 codes of the example synthesizer.
    std::string openTemplate();
    // Loads the bank section `name` after writing these slot texts into it (slot -> text).
    void loadBank(const std::vector<std::pair<int, std::string>>& slots, const std::string& name = "BANK 1");

    // Sets the text field and the cursor as an operator's typing and Enter would.
    void typeFrequency(const std::string& tag);

    std::string bankKey(const std::string& section, int slot) {
        return settings.ReadSetting(section, std::to_string(slot), "<none>", 20);
    }
};

} // namespace qlm::test
