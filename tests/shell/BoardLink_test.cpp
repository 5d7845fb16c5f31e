#include "port/SimulatedBoard.h"
#include "shell/BoardLink.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qlm::test {
namespace {

TEST(BoardLink, TheSimulatedBoardIsTheDefaultAndTheFallBack) {
    TempDir dir;
    SettingsFile settings(dir.file("QLM4.INI"));
    struct Case {
        const char* type;
        const char* device;
        const char* problemMentions; // nullptr: no problem to report
    };
    const std::string missing = dir.file("no-such-port").string();
    const std::string missingWithComment = missing + "\t; the device file";
    const std::string missingNamed = missing + ":"; // the device's name ends where the comment begins
    for (const Case& k :
         {Case{nullptr, nullptr, nullptr}, Case{"Simulated", nullptr, nullptr},
          Case{"simulated    ; simulated (the default), direct, or devport", nullptr, nullptr},
          Case{"parport", nullptr, "parport"}, Case{"devport", missing.c_str(), missing.c_str()},
          Case{"devport", missingWithComment.c_str(), missingNamed.c_str()}}) {
        settings.DeleteSettingsSection("LINK");
        if (k.type)
            settings.WriteSetting("LINK", "TYPE", k.type);
        if (k.device)
            settings.WriteSetting("LINK", "DEVICE", k.device);
        const BoardLink link = openBoardLink(settings);
        ASSERT_NE(link.simulated, nullptr);
        EXPECT_EQ(link.io.get(), static_cast<PortIo*>(link.simulated));
        if (k.problemMentions) {
            EXPECT_NE(link.problem.find(k.problemMentions), std::string::npos) << link.problem;
            EXPECT_NE(link.problem.find("simulated board"), std::string::npos) << link.problem;
        } else {
            EXPECT_EQ(link.problem, "");
        }
    }
}

} // namespace
} // namespace qlm::test
