#include "shell/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qlm {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(CommandLine, EachOptionOfTheTableIsParsedAndHelpListsThemAll) {
    struct Case {
        std::vector<std::string> arguments;
        bool help, version, templatePath;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{"--help"}, true, false, false},
        {{"-h"}, true, false, false},
        {{"--version"}, false, true, false},
        {{"--template"}, false, false, true},
        {{"-platform", "offscreen", "--version"}, false, true, false}, // the toolkit's own stay its own
        {{"--versions", "version", "-version"}, false, false, false},
    };
    for (const Case& k : cases) {
        const CommandLine line = parseCommandLine(k.arguments);
        EXPECT_EQ(line.help, k.help) << testing::PrintToString(k.arguments);
        EXPECT_EQ(line.version, k.version) << testing::PrintToString(k.arguments);
        EXPECT_EQ(line.templatePath, k.templatePath) << testing::PrintToString(k.arguments);
        EXPECT_EQ(line.answersAlone(), k.help || k.version || k.templatePath);
    }
    const std::string help = helpText();
    for (const auto& option : commandOptions())
        EXPECT_THAT(help, HasSubstr("  " + std::string(option.name) + " ")) << option.name;
    EXPECT_THAT(versionText(), StartsWith("qlm 4."));
}

} // namespace
} // namespace qlm
