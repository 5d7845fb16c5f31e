#pragma once

#include "core/ControllerState.h"
#include "core/CycleRequests.h"
#include "core/FrontPanel.h"
#include "core/ProgramEnd.h"
#include "cycle/MainCycle.h"
#include "cycle/Scanner.h"
#include "cycle/Split.h"
#include "freqdb/Database.h"
#include "freqdb/FreqTable.h"
#include "keypad/Keypad.h"
#include "memory/BankStore.h"
#include "memory/Presets.h"
#include "port/PortLink.h"
#include "port/PortSettings.h"
#include "shell/Startup.h"
#include "shell/ViewState.h"
#include "tuning/DatabasePanel.h"
#include "tuning/Entry.h"
#include "tuning/Tuner.h"

namespace qlm {

class PortIo;
class SettingsFile;
class Prompter;
class Clock;

// The program's subsystems and their shared state, wired to each other. Only the Controller built over
// them (and the tests, which drive and inspect the parts one by one) reach in here.
struct ControllerParts {
    ControllerParts(PortIo& io, SettingsFile& settings, Prompter& prompter, Clock& clock);
    ControllerParts(const ControllerParts&) = delete;
    ControllerParts& operator=(const ControllerParts&) = delete;

    SettingsFile& settings;
    Prompter& prompter;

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
};

} // namespace qlm
