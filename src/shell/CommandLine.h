#pragma once

#include "shell/ListenAddress.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// A channel list moved in or out without a window.
struct ChannelJob {
    enum class Kind { ExportTable, ImportTable, ExportBank, ImportBank };
    Kind kind = Kind::ExportTable;
    std::string database; // named by the table commands; the bank commands use the settings file's
    std::string file;     // empty: standard output, for an export
    int bank = 1;         // 1 to 9
    bool append = false;
};

// What the command line asks of the program. Every option lives in one table (CommandLine.cpp), which
// also writes --help, so an option cannot be parsed without being documented.
struct CommandLine {
    enum class Action { RunWindow, ShowHelp, ShowVersion, ShowTemplate, Channels, SetRemotePassword, Refuse };
    Action action = Action::RunWindow;
    ChannelJob channels;              // with Channels
    std::string problem;              // with Refuse: one line saying what is wrong
    std::vector<std::string> toolkit; // arguments left for the window toolkit (single-dash ones such as -platform)
    std::optional<ListenAddress> remote; // --remote: where remote control listens
    bool headless = false;               // --headless: RunWindow without a window
};

// Reads argv without argv[0]. Double-dash arguments must be options of the table; single-dash ones are the
// toolkit's and are passed on.
CommandLine parseCommandLine(const std::vector<std::string>& args);

std::string helpText();
std::string versionText();

} // namespace qlm
