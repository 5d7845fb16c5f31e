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
};

} // namespace qlm
