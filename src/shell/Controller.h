#pragma once

#include "core/ControllerState.h"
#include "tuning/Entry.h"
#include "core/FrontPanel.h"
#include "core/ProgramEnd.h"
#include "tuning/Tuner.h"
#include "cycle/MainCycle.h"
#include "cycle/Scanner.h"
#include "cycle/Split.h"
#include "freqdb/Database.h"
#include "tuning/DatabasePanel.h"
#include "freqdb/FreqTable.h"
#include "keypad/Keypad.h"
#include "memory/BankStore.h"
#include "memory/Presets.h"
#include "port/PortLink.h"
#include "port/PortSettings.h"
#include "shell/Startup.h"
#include "shell/ViewState.h"

#include <string>
#include <string_view>

namespace qlm {

class PortIo;
class SettingsFile;
class Prompter;
class Clock;

// The program's behaviour in one place: the window talks to the board, the table and the settings only
// through this object, and mirrors its front panel.
class Controller {
public:
    Controller(PortIo& io, SettingsFile& settings, Prompter& prompter, Clock& clock);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Whether the program is still on its way in: the start-up marker waits for the first tick to open the
    // database, or the database file dialog loop runs. A stop then ends the program writing nothing.
    bool settling() const;
    // For features above the controller: the settings file and the operator's side of conversations.
    SettingsFile& settings() { return settings_; }
    Prompter& prompter() { return prompter_; }
    // The database file that the file dialog names, open or not.
    std::string databaseFile() const;
    // Stores a pending edit and closes the table, so that another writer may rewrite its file.
    void closeTable();
    // Opens the database file again, cursor on its first record, telling the operator when it fails.
    void reopenTable();
    // Loads the named bank again when it is the loaded one, and selects the slot that was selected.
    void reloadBank(std::string_view section);

    ControllerState state;
    FrontPanel panel;
    ProgramEnd programEnd;

    FreqTable table;
    PortLink port;
    PortSettings portSettings;
    Tuner tuner;
    Database database;
    DatabasePanel databasePanel;
    Entry entry;
    BankStore bank;
    Presets presets;
    Keypad keypad;
    Scanner scanner;
    Split split;
    MainCycle cycle;
    Startup startup;
    ViewState view;

private:
    SettingsFile& settings_;
    Prompter& prompter_;
};

} // namespace qlm
