#pragma once

#include "core/ControllerState.h"
#include "core/CycleRequests.h"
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
    // The operator's operations by name, for remote control. The tuning ones refuse, sending nothing,
    // a frequency tag that no record of the table holds.
    // The tag of the record last sent to the radio; empty before the first tune.
    const std::string& tunedTag() const { return tuner.tunedTag(); }
    // Tunes the first record with the tag, as typing it into the frequency field and Enter do.
    bool tuneTag(const std::string& tag);
    // The slot picked in the bank list, or -1.
    int bankSlot() const { return panel.Combo1.selected(); }
    // Picks a slot of the loaded bank as the bank list does, which tunes it; refuses an empty slot.
    bool pickBankSlot(int slot);
    // The split option buttons: S P L I T or NORMAL.
    void setSplit(bool on) { panel.OPTIONsplit2.set(on); }
    // The TX FREQUENCY field of the split panel.
    bool setTxTag(const std::string& tag);
    // The board's status as the main cycle's last poll read it.
    std::int16_t boardStatus() const { return port.lastStatus(); }
    // Hands the status of every tick's poll to this watcher (nullptr: none).
    void watchStatus(StatusWatcher* watcher) { cycle.watch(watcher); }

    ControllerState state;
    CycleRequests requests;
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
