#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace qlm {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, ActionsAndRefusals) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string problem;
    };
    const Case cases[] = {
        {{}, Action::RunWindow, ""},
        {{"--help"}, Action::ShowHelp, ""},
        {{"--version"}, Action::ShowVersion, ""},
        {{"--version", "--help"}, Action::ShowVersion, ""},
        {{"--template"}, Action::ShowTemplate, ""},
        {{"--version", "--template"}, Action::ShowVersion, ""},
        {{"-platform", "offscreen"}, Action::RunWindow, ""},
        {{"-reverse", "x", "y"}, Action::Refuse, "unexpected argument 'y' (see --help)"},
        {{"--bogus"}, Action::Refuse, "unknown option '--bogus' (see --help)"},
        {{"stray"}, Action::Refuse, "unexpected argument 'stray' (see --help)"},
        {{"--help", "extra"}, Action::Refuse, "unexpected argument 'extra' (see --help)"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.args);
        EXPECT_EQ(line.problem, c.problem) << testing::PrintToString(c.args);
    }
}

TEST(CommandLine, ToolkitArgumentsArePassedOn) {
    EXPECT_EQ(parseCommandLine({"-style", "fusion", "-reverse"}).toolkit,
              (std::vector<std::string>{"-style", "fusion", "-reverse"}));
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheProgram) {
    const std::string help = helpText();
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_NE(help.find("--template"), std::string::npos);
    EXPECT_TRUE(versionText().starts_with("qlm "));
}

} // namespace
} // namespace qlm
