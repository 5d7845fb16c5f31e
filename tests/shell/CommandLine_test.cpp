/*
 * Checks how parseCommandLine turns an argument list into a single action, with a problem text
 * when it refuses, and what helpText and versionText print. Most tests are tables: each row gives
 * the arguments and the expected result, and a loop compares them, printing the arguments when a
 * row fails. The tables also fix precedence. --version wins over --help and --template, --help
 * wins over a channel-list option, and toolkit options such as -platform pass through untouched. A
 * channel-list option yields Action::Channels together with a ChannelJob.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace qlm {
namespace {

using Action = CommandLine::Action;

// A refusal leaves an empty problem nowhere: each Refuse row carries its exact message, and every
// other row expects an empty one. --headless goes with --remote but with no channel-list option,
// and a port beyond the 16-bit range is named back in the message.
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
        {{"--remote", "4532"}, Action::RunWindow, ""},
        {{"--remote"}, Action::Refuse, "--remote needs [ADDRESS:]PORT"},
        {{"--remote", "99999"}, Action::Refuse,
         "--remote needs [ADDRESS:]PORT, such as 4532 or 127.0.0.1:4532, not '99999'"},
        {{"--headless", "--remote", "4532"}, Action::RunWindow, ""},
        {{"--headless", "--export-bank", "1"}, Action::Refuse, "--headless cannot go with a channel-list option"},
        {{"--import-bank", "2", "x.csv", "--headless"}, Action::Refuse,
         "--headless cannot go with a channel-list option"},
    };
    // Each row is parsed on its own, so no row depends on the ones before it.
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.args);
        EXPECT_EQ(line.problem, c.problem) << testing::PrintToString(c.args);
    }
}

TEST(CommandLine, ChannelListCommands) {
    using Kind = ChannelJob::Kind;
    struct Case {
        std::vector<std::string> args;
        Kind kind;
        std::string database, file;
        int bank;
        bool append;
    };
    const Case cases[] = {
        {{"--export-table", "DB.mdb"}, Kind::ExportTable, "DB.mdb", "", 1, false},
        {{"--export-table", "DB.mdb", "out.csv"}, Kind::ExportTable, "DB.mdb", "out.csv", 1, false},
        {{"--import-table", "in.csv", "DB.mdb"}, Kind::ImportTable, "DB.mdb", "in.csv", 1, false},
        {{"--import-table", "in.csv", "DB.mdb", "--append"}, Kind::ImportTable, "DB.mdb", "in.csv", 1, true},
        {{"--append", "--import-table", "in.csv", "DB.mdb"}, Kind::ImportTable, "DB.mdb", "in.csv", 1, true},
        {{"--export-bank", "2"}, Kind::ExportBank, "", "", 2, false},
        {{"--export-bank", "9", "b.csv"}, Kind::ExportBank, "", "b.csv", 9, false},
        {{"--import-bank", "3", "b.csv"}, Kind::ImportBank, "", "b.csv", 3, false},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        // ASSERT ends the whole test on a wrong action, because the job fields are meaningless
        // then. The problem text is printed to show why it was refused.
        ASSERT_EQ(line.action, Action::Channels) << testing::PrintToString(c.args) << line.problem;
        EXPECT_EQ(line.channels.kind, c.kind);
        EXPECT_EQ(line.channels.database, c.database);
        EXPECT_EQ(line.channels.file, c.file);
        EXPECT_EQ(line.channels.bank, c.bank);
        EXPECT_EQ(line.channels.append, c.append);
    }
    // Refusals: missing operands, a bank outside 1 to 9, a surplus argument, two channel-list
    // options, and --append without --import-table.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--export-table"}, "--export-table needs DB.mdb [FILE.csv]"},
        {{"--import-table", "in.csv"}, "--import-table needs FILE.csv DB.mdb"},
        {{"--import-table", "a", "b", "c"}, "unexpected argument 'c' (see --help)"},
        {{"--import-bank", "3"}, "--import-bank needs N FILE.csv"},
        {{"--export-bank", "0"}, "--export-bank needs a bank number from 1 to 9, not '0'"},
        {{"--import-bank", "10", "b.csv"}, "--import-bank needs a bank number from 1 to 9, not '10'"},
        {{"--export-bank", "1", "--export-table", "DB.mdb"},
         "--export-table cannot go with another channel-list option"},
        {{"--append"}, "--append goes with --import-table"},
        {{"--export-table", "DB.mdb", "--append"}, "--append goes with --import-table"},
    };
    for (const auto& [args, problem] : refused) {
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.action, Action::Refuse) << testing::PrintToString(args);
        EXPECT_EQ(line.problem, problem) << testing::PrintToString(args);
    }
    // Help is shown even when a channel-list option follows it. The help line is matched with its
    // two-space padding on both sides, so the column layout is checked too.
    EXPECT_EQ(parseCommandLine({"--help", "--export-bank", "1"}).action, Action::ShowHelp);
    EXPECT_NE(helpText().find("  --import-table FILE.csv DB.mdb  "), std::string::npos) << helpText();
}

// remote is empty when --remote is absent. A bare port becomes a loopback address, and toolkit
// arguments after the address do not disturb it.
TEST(CommandLine, RemoteTakesAnAddressAndPort) {
    EXPECT_FALSE(parseCommandLine({}).remote);
    EXPECT_EQ(parseCommandLine({"--remote", "4532"}).remote->text(), "127.0.0.1:4532");
    EXPECT_EQ(parseCommandLine({"--remote", "0.0.0.0:4000", "-platform", "offscreen"}).remote->text(),
              "0.0.0.0:4000");
}

// --headless is accepted after the --remote pair as well as before it.
TEST(CommandLine, HeadlessIsTheProgramWithoutItsWindow) {
    EXPECT_FALSE(parseCommandLine({}).headless);
    EXPECT_TRUE(parseCommandLine({"--remote", "4532", "--headless"}).headless);
    EXPECT_NE(helpText().find("--headless"), std::string::npos);
}

// Toolkit arguments are kept in order, including ones that take no value.
TEST(CommandLine, ToolkitArgumentsArePassedOn) {
    EXPECT_EQ(parseCommandLine({"-style", "fusion", "-reverse"}).toolkit,
              (std::vector<std::string>{"-style", "fusion", "-reverse"}));
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheProgram) {
    const std::string help = helpText();
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_NE(help.find("--remote [ADDRESS:]PORT"), std::string::npos);
    EXPECT_NE(help.find("--template"), std::string::npos);
    EXPECT_TRUE(versionText().starts_with("qlm "));
}

} // namespace
} // namespace qlm
