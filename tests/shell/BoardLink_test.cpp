#include "port/SimulatedBoard.h"
#include "shell/BoardLink.h"
#include "settings/SettingsFile.h"
#include "support/Capabilities.h"
#include "support/Child.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qlm::test {
namespace {

// The test process keeps its capabilities for the tests after this one; the children below drop theirs.
bool keepCapabilities(std::string&) { return true; }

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
        const BoardLink link = openBoardLink(settings, keepCapabilities);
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

// A program given cap_sys_rawio+ep keeps nothing of it, whether it runs on the simulated board or on a real
// link that would not open; each case runs in a child that holds CAP_SYS_RAWIO in every set.
TEST(BoardLink, EveryCapabilityIsDroppedWhateverTheLink) {
    if (!holdsRawIo())
        GTEST_SKIP() << "needs a process with CAP_SYS_RAWIO to drop";
    TempDir dir;
    const auto file = dir.file("QLM4.INI");
    const std::string missing = dir.file("no-such-port").string();
    for (const auto& [type, device] : {std::pair<std::string, std::string>{"simulated", ""},
                                       {"devport", missing},
                                       {"parport", ""}}) {
        const std::string failure = runInChild([&]() -> std::string {
            if (std::string raised = raiseRawIoEverywhere(); !raised.empty())
                return raised;
            if (capabilitiesLeft().empty())
                return "the child holds no capability to drop";
            SettingsFile settings(file);
            settings.DeleteSettingsSection("LINK");
            settings.WriteSetting("LINK", "TYPE", type);
            if (!device.empty())
                settings.WriteSetting("LINK", "DEVICE", device);
            const BoardLink link = openBoardLink(settings);
            if (!link.simulated)
                return "the link is not the simulated board";
            if (std::string left = capabilitiesLeft(); !left.empty())
                return "capabilities left after the link opened: " + left;
            return {};
        });
        EXPECT_EQ(failure, "") << "TYPE=" << type;
    }
}

bool holdsOpen(const std::filesystem::path& file) {
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(fd.path(), ec) == file)
            return true;
    }
    return false;
}

TEST(BoardLink, WhenTheDropFailsARealLinkIsClosedAndTheSimulatedBoardTakesOver) {
    TempDir dir;
    SettingsFile settings(dir.file("QLM4.INI"));
    const auto port = dir.write("port", std::string(1024, '\0'));
    const CapabilityDrop refused = [](std::string& error) {
        error = "Cannot drop the program's capabilities: Operation not permitted.";
        return false;
    };

    settings.WriteSetting("LINK", "TYPE", "devport");
    settings.WriteSetting("LINK", "DEVICE", port.string());
    BoardLink link = openBoardLink(settings, refused);
    ASSERT_NE(link.simulated, nullptr);
    EXPECT_EQ(link.io.get(), static_cast<PortIo*>(link.simulated));
    EXPECT_NE(link.problem.find("Operation not permitted"), std::string::npos) << link.problem;
    EXPECT_NE(link.problem.find(port.string()), std::string::npos) << link.problem;
    EXPECT_NE(link.problem.find("simulated board"), std::string::npos) << link.problem;
    EXPECT_FALSE(holdsOpen(port));

    settings.WriteSetting("LINK", "TYPE", "simulated");
    link = openBoardLink(settings, refused);
    ASSERT_NE(link.simulated, nullptr);
    EXPECT_NE(link.problem.find("Operation not permitted"), std::string::npos) << link.problem;
}

} // namespace
} // namespace qlm::test
