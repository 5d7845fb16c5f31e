#include "shell/CommandLine.h"

#include <array>
#include <cstddef>
#include <span>

namespace qlm {
namespace {

struct Option {
    std::string_view name;
    std::string_view arguments; // as --help shows them; [X] marks an optional one
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view help;
    void (*apply)(CommandLine&, std::span<const std::string>);
};

constexpr std::array kOptions{
    Option{"--help", "", 0, 0, "show this help and exit",
           [](CommandLine& c, std::span<const std::string>) { c.action = CommandLine::Action::ShowHelp; }},
    Option{"--version", "", 0, 0, "show the version and exit",
           [](CommandLine& c, std::span<const std::string>) { c.action = CommandLine::Action::ShowVersion; }},
    Option{"--template", "", 0, 0, "show where the template frequency table QLM4.mdb is found and exit",
           [](CommandLine& c, std::span<const std::string>) { c.action = CommandLine::Action::ShowTemplate; }},
};

const Option* find(std::string_view name) {
    for (const auto& option : kOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

bool isOptionName(const std::string& arg) { return arg.size() > 2 && arg.starts_with("--"); }

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    auto refuse = [&result](std::string problem) {
        result.action = CommandLine::Action::Refuse;
        result.problem = std::move(problem);
        return result;
    };
    bool toolkitValue = false; // a plain word after a toolkit option is its value (-platform offscreen)
    for (std::size_t i = 0; i < args.size();) {
        const std::string& arg = args[i++];
        if (!isOptionName(arg)) {
            if (!arg.starts_with('-') && !toolkitValue)
                return refuse("unexpected argument '" + arg + "' (see --help)");
            toolkitValue = arg.starts_with('-');
            result.toolkit.push_back(arg);
            continue;
        }
        toolkitValue = false;
        const Option* option = find(arg);
        if (!option)
            return refuse("unknown option '" + arg + "' (see --help)");
        const std::size_t first = i;
        while (i < args.size() && i - first < option->maxArgs && !isOptionName(args[i]))
            ++i;
        if (i - first < option->minArgs)
            return refuse(std::string(option->name) + " needs " + std::string(option->arguments));
        const CommandLine::Action before = result.action;
        option->apply(result, std::span(args).subspan(first, i - first));
        if (result.action == CommandLine::Action::Refuse)
            return result;
        // --help and --version win over whatever else is asked.
        if (before == CommandLine::Action::ShowHelp || before == CommandLine::Action::ShowVersion)
            result.action = before;
    }
    return result;
}

std::string helpText() {
    std::string text = "Usage: qlm [OPTION]...\n"
                       "Drives a tuner board on a PC parallel port that programs the PLL synthesizer of a 27 MHz CB\n"
                       "transceiver. Without options, QLM opens its window.\n\nOptions:\n";
    for (const auto& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.arguments.empty())
            left += " " + std::string(option.arguments);
        if (left.size() < 34)
            left.resize(34, ' ');
        else
            left += "\n" + std::string(34, ' ');
        text += left + std::string(option.help) + "\n";
    }
    return text;
}

std::string versionText() { return "qlm " QLM_VERSION "\n"; }

} // namespace qlm
