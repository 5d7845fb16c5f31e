#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// What the command line asks of the program. Every option lives in one table (CommandLine.cpp), which
// also writes --help, so an option cannot be parsed without being documented.
struct CommandLine {
    enum class Action { RunWindow, ShowHelp, ShowVersion, ShowTemplate, Refuse };
    Action action = Action::RunWindow;
    std::string problem;              // with Refuse: one line saying what is wrong
    std::vector<std::string> toolkit; // arguments left for the window toolkit (single-dash ones such as -platform)
};

// Reads argv without argv[0]. Double-dash arguments must be options of the table; single-dash ones are the
// toolkit's and are passed on.
CommandLine parseCommandLine(const std::vector<std::string>& args);

std::string helpText();
std::string versionText();

} // namespace qlm
