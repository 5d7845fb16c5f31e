#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// One command-line option: the one table that --help prints and the parser reads.
struct CommandOption {
    std::string_view name; // "--version"
    std::string_view help; // one line for --help
};

std::span<const CommandOption> commandOptions();

// What the command line asks for. Arguments that name no option of the table are left to the window
// toolkit (which has options of its own, such as -platform) and change nothing here.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool templatePath = false;

    // True when an option asks for an answer on the terminal in place of the window.
    bool answersAlone() const { return help || version || templatePath; }
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments); // without the program's name

std::string helpText();    // usage and the table, one option a line
std::string versionText(); // "qlm 4.0"

} // namespace qlm
