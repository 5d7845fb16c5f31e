#pragma once

#include <string>

namespace qlm {

struct ControllerState;
struct FrontPanel;
class SettingsFile;
class Prompter;
class Database;
class BankStore;
class PortLink;
class ProgramEnd;

// The main window's load and unload sequences, and EXIT.
class Startup {
public:
    struct Parts {
        ControllerState& state;
        FrontPanel& panel;
        SettingsFile& settings;
        Prompter& prompter;
        Database& database;
        BankStore& bank;
        PortLink& port;
        ProgramEnd& programEnd;
    };

    explicit Startup(const Parts& parts) : p_(parts) {}

    // Reads [CONFIG], insists on a database file, loads the bank, puts the start-up marker into the
    // display and sends the last code to the board once more. May end the program (Cancel on the welcome).
    void load();
    // Rewrites [CONFIG] whole from the controls. Returns false, having told the operator, when the file
    // could not be written.
    bool unload();
    // "Are You Sure You Want to Quit QLM?": true when the operator answers OK.
    bool confirmExit();
    // The database file that the settings file names ("MDB Filename" of [CONFIG]).
    static std::string databaseFile(SettingsFile& settings);

private:
    void readPort();
    bool insistOnDatabase();

    Parts p_;
};

} // namespace qlm
