#include "shell/CommandLine.h"

#include <algorithm>
#include <array>

namespace qlm {
namespace {

constexpr std::array kOptions{
    CommandOption{"--help", "Print the options and exit."},
    CommandOption{"--version", "Print the program's version and exit."},
    CommandOption{"--template", "Print where the template frequency table QLM4.mdb is found and exit "
                                "(status 1 when it is missing)."},
};

} // namespace

std::span<const CommandOption> commandOptions() { return kOptions; }

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const auto& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            line.help = true;
        else if (argument == "--version")
            line.version = true;
        else if (argument == "--template")
            line.templatePath = true;
    }
    return line;
}

std::string helpText() {
    std::size_t width = 0;
    for (const auto& option : kOptions)
        width = std::max(width, option.name.size());
    std::string text = "Usage: qlm [option...]\n"
                       "Tunes a CB transceiver through a PLL tuner board on the parallel port.\n\n";
    for (const auto& option : kOptions)
        text += "  " + std::string(option.name) + std::string(width + 2 - option.name.size(), ' ') +
                std::string(option.help) + "\n";
    return text;
}

std::string versionText() { return "qlm " QLM_VERSION; }

} // namespace qlm
