/*
 * Tests InstanceLock, which lets one instance at a time hold a settings file through a lock file
 * beside it that contains the holder's pid and a newline. A refusal is produced by taking a second
 * lock on the same file within this process. A lock on another settings file is independent. Once
 * the holder is destroyed its file is gone and the lock can be taken again.
 */
#include "settings/InstanceLock.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include <unistd.h>

namespace qlm {
namespace {

namespace fs = std::filesystem;

// The whole file as bytes; a file that cannot be opened reads as empty.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(InstanceLock, OneHolderPerSettingsFileNamedToTheSecond) {
    test::TempDir dir;
    const fs::path settings = dir.file("config/qlm/QLM4.INI");
    const std::string pid = std::to_string(::getpid());
    std::optional<InstanceLock> first(settings);
    ASSERT_FALSE(first->refused()) << first->error();
    EXPECT_EQ(contents(InstanceLock::lockFile(settings)), pid + "\n");

    // flock conflicts between two opens of the file even in one process, as between two programs.
    const InstanceLock second(settings);
    ASSERT_TRUE(second.refused());
    EXPECT_NE(second.error().find(settings.string()), std::string::npos) << second.error();
    EXPECT_NE(second.error().find("process " + pid + " ("), std::string::npos) << second.error();
    EXPECT_EQ(contents(InstanceLock::lockFile(settings)), pid + "\n") << "the refused one wrote";
    // Taking the lock does not create the settings file itself.
    EXPECT_FALSE(fs::exists(settings));

    const InstanceLock other(dir.file("elsewhere.INI"));
    EXPECT_FALSE(other.refused()) << "another settings file is another lock";

    // Resetting the optional destroys the first lock and so releases it.
    first.reset();
    EXPECT_FALSE(fs::exists(InstanceLock::lockFile(settings))) << "the holder leaves its file behind";
    const InstanceLock third(settings);
    EXPECT_FALSE(third.refused()) << third.error();
}

TEST(InstanceLock, AFileLeftByACrashBlocksNothing) {
    test::TempDir dir;
    const fs::path settings = dir.file("QLM4.INI");
    // A leftover lock file naming some other pid does not refuse the lock, and its content is
    // replaced by this process's pid.
    dir.write("QLM4.INI.lock", "4194304\n");
    const InstanceLock lock(settings);
    EXPECT_FALSE(lock.refused()) << lock.error();
    EXPECT_EQ(contents(InstanceLock::lockFile(settings)), std::to_string(::getpid()) + "\n");
}

TEST(InstanceLock, AFolderThatCannotHoldTheLockLeavesTheProgramUnguarded) {
    // The folder cannot be created under /proc, so no lock file can exist there; the test expects
    // that to leave the lock unrefused rather than stop the program.
    const InstanceLock lock("/proc/qlm-no-such-folder/QLM4.INI");
    EXPECT_FALSE(lock.refused());
}

} // namespace
} // namespace qlm
