/*
 * Checks the text helpers behind port access errors: reading the active kernel lockdown mode,
 * which is the word in square brackets, and building one-sentence failure messages.
 */
#include "port/PortAccessError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace qlm {
namespace {

TEST(PortAccessError, LockdownModeIsTheBracketedWordAndOnlyTheStrictModesClosePorts) {
    struct Case {
        const char* text;
        const char* mode;
        bool forbids;
    };
    const Case cases[] = {
        {"[none] integrity confidentiality\n", "none", false},
        {"none [integrity] confidentiality\n", "integrity", true},
        {"none integrity [confidentiality]\n", "confidentiality", true},
        {"none integrity confidentiality\n", "", false},
        {"", "", false},
        {"none [integrity", "", false},
    };
    for (const auto& c : cases) {
        // No brackets, empty text or an unclosed bracket give an empty mode; only integrity and
        // confidentiality forbid ports.
        const std::string mode = activeLockdownMode(c.text);
        EXPECT_EQ(mode, c.mode) << '"' << c.text << '"';
        EXPECT_EQ(lockdownForbidsPorts(mode), c.forbids) << '"' << c.text << '"';
    }
}

TEST(PortAccessError, AReasonWithNoRemedyIsOneSentenceNamingTheLink) {
    // Without a remedy the message is the link name and the errno text in one sentence; ENOSYS
    // adds a clause after a semicolon.
    EXPECT_EQ(portAccessFailure("/dev/port", ENOENT), "Cannot open /dev/port: No such file or directory.");
    EXPECT_EQ(portAccessFailure("direct I/O", EINVAL), "Cannot open direct I/O: Invalid argument.");
    EXPECT_EQ(
        portAccessFailure("direct I/O", ENOSYS),
        "Cannot open direct I/O: Function not implemented; this kernel, or the sandbox it runs in, offers no "
        "such access to programs.");
}

} // namespace
} // namespace qlm
