#include "shell/ListenAddress.h"

#include "settings/SettingsFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qlm {
namespace {

TEST(ListenAddressTest, LoopbackUnlessAnAddressIsNamed) {
    const std::vector<std::pair<std::string, std::string>> good = {
        {"4532", "127.0.0.1:4532"},           {" 4533 ", "127.0.0.1:4533"},
        {"127.0.0.1:4532", "127.0.0.1:4532"}, {"localhost:4000", "127.0.0.1:4000"},
        {"0.0.0.0:4532", "0.0.0.0:4532"},     {"192.168.1.20:65535", "192.168.1.20:65535"},
        {"[::1]:4532", "[::1]:4532"},         {"[::]:1", "[::]:1"},
    };
    for (const auto& [text, address] : good) {
        const auto parsed = ListenAddress::parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->text(), address);
    }
    for (const std::string bad :
         {"", "0", "65536", "-1", "45x", "4532:", ":4532", "host.example:4532", "::1:4532", "[::1]",
          "[::1]4532", "[127.0.0.1]:4532", "1.2.3:4532", "127.0.0.1:0", "127.0.0.1 :4532"})
        EXPECT_FALSE(ListenAddress::parse(bad)) << bad;
}

TEST(ListenAddressTest, TheCommandLineWinsOverTheSettingsFileAndNeitherMeansOff) {
    test::TempDir dir;
    SettingsFile settings(dir.file("QLM4.INI"));
    // The problem is seeded so the test proves chooseListen clears it on success.
    std::string problem = "stale";
    EXPECT_FALSE(chooseListen(std::nullopt, settings, problem));
    EXPECT_EQ(problem, "");
    // Text after ';' in the setting is dropped. A blank or all-space value means listening is off,
    // not an error.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"4533", "127.0.0.1:4533"}, {"0.0.0.0:4532 ; every interface", "0.0.0.0:4532"}, {"  ", ""}, {"", ""}};
    for (const auto& [value, address] : values) {
        settings.WriteSetting("REMOTE", "LISTEN", value);
        const auto chosen = chooseListen(std::nullopt, settings, problem);
        EXPECT_EQ(chosen ? chosen->text() : "", address) << value;
        EXPECT_EQ(problem, "");
    }
    // An unreadable setting returns nothing and names the key and value in the problem.
    settings.WriteSetting("REMOTE", "LISTEN", "all:4532");
    EXPECT_FALSE(chooseListen(std::nullopt, settings, problem));
    EXPECT_NE(problem.find("LISTEN=all:4532"), std::string::npos) << problem;
    // The command line wins even while the setting is unreadable, and the problem is cleared.
    EXPECT_EQ(chooseListen(ListenAddress::parse("4000"), settings, problem)->text(), "127.0.0.1:4000");
    EXPECT_EQ(problem, "");
}

} // namespace
} // namespace qlm
