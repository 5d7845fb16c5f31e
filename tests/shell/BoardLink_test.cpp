/*
 * Tests openBoardLink, which reads the LINK section and returns a BoardLink whose io is either a
 * real port link or the simulated board, with problem text for any fallback or unusable setting.
 * The second argument is either the capability drop or a source for the kernel's parallel port
 * list. With one argument the capability test shows every capability dropped. Cases that open a
 * device file or must lose capabilities run in a child, so the test process keeps its own.
 */
#include "port/PortAddresses.h"
#include "port/SimulatedBoard.h"
#include "shell/BoardLink.h"
#include "settings/SettingsFile.h"
#include "support/Capabilities.h"
#include "support/Child.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>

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
    // A tab then ';' ends DEVICE; the problem then shows the bare device name followed by a colon.
    const std::string missingNamed = missing + ":"; // the device's name ends where the comment begins
    // Rows cover no LINK section, simulated in any case or with a trailing comment, parport, and
    // devport on a missing device. Only parport and devport expect a problem, and it must name the
    // cause and the simulated board.
    for (const Case& k :
         {Case{nullptr, nullptr, nullptr}, Case{"Simulated", nullptr, nullptr},
          Case{"simulated    ; simulated (the default), direct, or devport", nullptr, nullptr},
          Case{"parport", nullptr, "parport"}, Case{"devport", missing.c_str(), missing.c_str()},
          Case{"devport", missingWithComment.c_str(), missingNamed.c_str()}}) {
        // Each row starts from an empty LINK section, so no keys are left over from earlier rows.
        settings.DeleteSettingsSection("LINK");
        if (k.type)
            settings.WriteSetting("LINK", "TYPE", k.type);
        if (k.device)
            settings.WriteSetting("LINK", "DEVICE", k.device);
        const BoardLink link = openBoardLink(settings, keepCapabilities);
        ASSERT_NE(link.simulated, nullptr);
        // io must point at the same object as simulated, so the fallback runs through the board a
        // test can inspect.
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
        // runInChild hands back the text the lambda returned; an empty string means the child
        // passed.
        const std::string failure = runInChild([&]() -> std::string {
            if (std::string raised = raiseRawIoEverywhere(); !raised.empty())
                return raised;
            // The drop must have something to remove, or the check after the link opens would
            // prove nothing.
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
    // Scans this process's open descriptors. An entry whose link cannot be read yields an empty
    // path and does not match.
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
    // A 1024-byte ordinary file opens as the devport device.
    const auto port = dir.write("port", std::string(1024, '\0'));
    // A drop that always fails with a fixed message.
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
    // Once the drop fails, the opened device must be closed again.
    EXPECT_FALSE(holdsOpen(port));

    settings.WriteSetting("LINK", "TYPE", "simulated");
    // A failed drop is reported even when the simulated board was asked for.
    link = openBoardLink(settings, refused);
    ASSERT_NE(link.simulated, nullptr);
    EXPECT_NE(link.problem.find("Operation not permitted"), std::string::npos) << link.problem;
}

std::vector<KernelParallelPort> cardAtD010() {
    // Port list parsed from kernel-style range lines: parport0 at 0x378 and a card, parport1, with
    // two ranges.
    return parallelPortsIn("  0378-037f : parport0\n  d000-d002 : parport1\n  d010-d017 : parport1\n");
}

std::vector<KernelParallelPort> onlyACard() {
    return parallelPortsIn("  d000-d002 : parport0\n  d010-d017 : parport0\n");
}

std::vector<KernelParallelPort> onlyTheStandardPort() { return parallelPortsIn("  0378-037f : parport0\n"); }

TEST(BoardLink, AFailedRealLinkNamesTheKernelsPortsAndTheSimulatedBoardKeepsItsAddresses) {
    TempDir dir;
    SettingsFile settings(dir.file("QLM4.INI"));
    settings.WriteSetting("LINK", "TYPE", "devport");
    settings.WriteSetting("LINK", "DEVICE", dir.file("no-such-port").string());
    settings.WriteSetting("LINK", "LPT1", "0xd010");
    BoardLink failed = openBoardLink(settings, cardAtD010);
    ASSERT_NE(failed.simulated, nullptr);
    EXPECT_NE(failed.problem.find("No such file or directory"), std::string::npos) << failed.problem;
    // A card's ranges are listed together, joined by "and".
    EXPECT_NE(failed.problem.find("parport1 at 0xd000-0xd002 and 0xd010-0xd017"), std::string::npos)
        << failed.problem;
    EXPECT_NE(failed.problem.find("simulated board"), std::string::npos) << failed.problem;

    settings.WriteSetting("LINK", "TYPE", "simulated");
    BoardLink board = openBoardLink(settings, cardAtD010);
    EXPECT_EQ(board.problem, "");
    board.io->write(kLpt1Data, 74);
    EXPECT_EQ(board.simulated->latched(kLpt1Data), 74);
    // Although LPT1=0xd010 is set, the simulated board maps kLpt1Data to itself.
    EXPECT_EQ(board.io->physical(kLpt1Data), kLpt1Data);
}

// Each case opens a device file link in a child without capabilities (an open link drops them).
TEST(BoardLink, TheLinkSettingsMoveTheAddressesAndExplainWhatTheyCannotUse) {
    struct Case {
        const char* lpt1;
        const char* lpt2;
        const char* status;
        std::vector<KernelParallelPort> (*kernel)();
        PortAddresses expected;
        std::vector<const char*> problemMentions; // empty: no problem
    };
    // Defaults are 888, 632 and 890, which are 0x378, 0x278 and 0x37a. STATUS follows LPT1 plus
    // two unless set, so LPT1=0xd010 gives 0xD012, and " 53264 " is 0xD010 in decimal. With no
    // address set and only a card in the list, the problem suggests LPT1=0xd010. A value that does
    // not parse is reported with the address used in its place.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, onlyACard, {888, 632, 890}, {"No port address is set", "LPT1=0xd010"}},
        {nullptr, nullptr, nullptr, onlyTheStandardPort, {888, 632, 890}, {}},
        {nullptr, nullptr, nullptr, cardAtD010, {888, 632, 890}, {}},
        {"0xd010", nullptr, nullptr, cardAtD010, {0xD010, 632, 0xD012}, {}},
        {" 53264 ", "0xC010", "0xd00A", cardAtD010, {0xD010, 0xC010, 0xD00A}, {}},
        {"d010",
         nullptr,
         nullptr,
         cardAtD010,
         {888, 632, 890},
         {"LPT1=d010 is no I/O address", "QLM uses 0x378.", "parport1 at"}},
        {"0xd010",
         "LPT2",
         "0x60",
         onlyTheStandardPort,
         {0xD010, 632, 0xD012},
         {"LPT2=LPT2 is no I/O address", "QLM uses 0x278.", "STATUS=0x60 is no", "QLM uses 0xd012."}},
    };
    TempDir dir;
    // 0xE000 bytes long, past 0xD012, the highest address any case uses.
    const auto port = dir.write("port", std::string(0xE000, '\0'));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SettingsFile settings(dir.file("QLM4.INI"));
        settings.DeleteSettingsSection("LINK");
        settings.WriteSetting("LINK", "TYPE", "devport");
        settings.WriteSetting("LINK", "DEVICE", port.string());
        for (const auto& [key, value] : {std::pair{"LPT1", k.lpt1}, {"LPT2", k.lpt2}, {"STATUS", k.status}})
            if (value)
                settings.WriteSetting("LINK", key, value);
        // The child exits 1 to 4 for each kind of mismatch; each comma expression prints the
        // details to stderr and then yields the code.
        const int status = runUnprivileged([&] {
            const BoardLink link = openBoardLink(settings, k.kernel);
            if (link.simulated)
                return std::fprintf(stderr, "%s\n", link.problem.c_str()), 1;
            // physical gives the address the link uses for each logical port constant.
            const PortAddresses used{link.io->physical(kLpt1Data), link.io->physical(kLpt2Data),
                                     link.io->physical(kStatusAddress)};
            if (!(used == k.expected))
                return std::fprintf(stderr, "%x %x %x\n", used.lpt1, used.lpt2, used.status), 2;
            if (k.problemMentions.empty() != link.problem.empty())
                return std::fprintf(stderr, "%s\n", link.problem.c_str()), 3;
            for (const char* part : k.problemMentions)
                if (link.problem.find(part) == std::string::npos)
                    return std::fprintf(stderr, "%s\n", link.problem.c_str()), 4;
            return 0;
        });
        EXPECT_EQ(status, 0) << "case " << i << ": 1 no link, 2 wrong addresses, 3 and 4 wrong problem";
    }
}

} // namespace
} // namespace qlm::test
