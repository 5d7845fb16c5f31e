#pragma once

#include "port/SimulatedBoard.h"
#include "shell/Controller.h"
#include "shell/SettingsFile.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/Session.h"

#include <filesystem>

namespace qlm::test {

// A whole controller on the simulated board with a temporary settings file and a scripted prompter, and the
// session the window's widgets talk through.
struct SessionRig {
    TempDir dir;
    SimulatedBoard board;
    SettingsFile settings{dir.file("QLM4.INI")};
    ScriptedPrompter prompter;
    FakeClock clock;
    Controller c{board, settings, prompter, clock};
    ui::Session session{c};

    SessionRig() {
        c.state.PortBase = kLpt1Data;
        c.state.PortName = "LPT1";
    }

    // Opens a copy of the template table: all 256 codes, code 30 is 27.405 (CB 40), 45 is 27.255 (CB 23).
    void openTemplate() {
        const auto path = dir.file("QLM4.mdb");
        std::filesystem::copy_file(templateDatabase(), path);
        c.panel.CD1FileName.set(path.string());
        c.database.LoadDataBase();
        session.refresh();
    }
};

} // namespace qlm::test
