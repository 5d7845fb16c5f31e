#include "port/DevPort.h"
#include "port/Links.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qlm {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool holdsRawIo() {
    cap_t caps = cap_get_proc();
    cap_flag_value_t effective = CAP_CLEAR;
    cap_flag_value_t permitted = CAP_CLEAR;
    cap_get_flag(caps, CAP_SYS_RAWIO, CAP_EFFECTIVE, &effective);
    cap_get_flag(caps, CAP_SYS_RAWIO, CAP_PERMITTED, &permitted);
    cap_free(caps);
    return effective == CAP_SET || permitted == CAP_SET;
}

TEST(Links, ParseLinkKindIgnoresCaseAndSurroundingBlanksAndKeepsTheKindOnAnythingElse) {
    const std::pair<const char*, std::optional<LinkKind>> cases[] = {
        {"simulated", LinkKind::Simulated},
        {"Direct", LinkKind::DirectIo},
        {"  DEVPORT\t", LinkKind::DevPort},
        {"\tsImUlAtEd \r\n", LinkKind::Simulated},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"dev port", std::nullopt},
        {"devport2", std::nullopt},
        {"directio", std::nullopt},
        {"sim", std::nullopt},
        {"/dev/port", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // Start from a kind the text cannot give, so a change is always visible.
        const LinkKind before = expected == LinkKind::Simulated ? LinkKind::DevPort : LinkKind::Simulated;
        LinkKind kind = before;
        EXPECT_EQ(parseLinkKind(text, kind), expected.has_value()) << '"' << text << '"';
        EXPECT_EQ(kind, expected.value_or(before)) << '"' << text << '"';
    }
}

TEST(Links, DevPortOnAMissingDeviceNamesThePathAndTheReason) {
    test::TempDir dir;
    const std::string path = dir.file("nope").string();
    std::string error;
    EXPECT_EQ(openRealLink({LinkKind::DevPort, path, {}}, error), nullptr);
    EXPECT_THAT(error, HasSubstr(path));
    EXPECT_THAT(error, HasSubstr("No such file or directory"));
}

TEST(Links, DevPortPutsEachByteAtTheOffsetOfItsAddress) {
    test::TempDir dir;
    const auto file = dir.write("port", std::string(1024, '\0'));
    std::string error;
    auto io = openRealLink({LinkKind::DevPort, file.string(), {}}, error);
    ASSERT_NE(io, nullptr) << error;
    EXPECT_EQ(io->describe(), file.string());

    io->write(kLpt1Data, 0x5A);
    io->write(kLpt2Data, 0xA5);
    io->write(kStatusAddress, 0x01);
    EXPECT_EQ(io->read(kLpt1Data), 0x5A);
    EXPECT_EQ(io->read(kStatusAddress), 0x01);
    io.reset();

    std::string expected(1024, '\0');
    expected[kLpt1Data] = '\x5A';
    expected[kLpt2Data] = '\xA5';
    expected[kStatusAddress] = '\x01';
    EXPECT_EQ(contents(file), expected);
}

TEST(Links, DevPortRemembersAShortTransferAndThenStaysQuiet) {
    test::TempDir dir;
    const auto file = dir.write("empty", "");
    std::string error;
    auto io = DevPort::open(file.string(), error);
    ASSERT_NE(io, nullptr) << error;

    EXPECT_FALSE(io->failed());
    EXPECT_EQ(io->read(kStatusAddress), 0xFF); // past the end: nothing comes in
    ASSERT_TRUE(io->failed());
    EXPECT_THAT(io->failure(), HasSubstr(file.string()));
    EXPECT_THAT(io->failure(), HasSubstr("890"));

    io->write(kLpt1Data, 7);
    EXPECT_EQ(io->read(kLpt1Data), 0xFF);
    io.reset();
    EXPECT_EQ(contents(file), ""); // the write after the failure was dropped
}

TEST(Links, WithoutCapabilitiesTheRealLinksRefuseWithTheFix) {
    test::TempDir dir;
    const auto readOnly = dir.write("port", std::string(1024, '\0'));
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);

    // Body results: 0 as expected, 1 still privileged, 2 a link opened, 3 and 4 a wrong message from
    // the device file and from direct I/O, printed for the log.
    const int status = test::runUnprivileged([&] {
        if (holdsRawIo())
            return 1; // never ask for real ports with the right to get them
        const auto has = [](const std::string& text, const char* part) {
            return text.find(part) != std::string::npos;
        };
        std::string error;
        if (openRealLink({LinkKind::DevPort, readOnly.string(), {}}, error))
            return 2;
        if (!has(error, readOnly.c_str()) || !has(error, "Permission denied") ||
            !has(error, "setcap cap_sys_rawio+ep "))
            return std::fprintf(stderr, "%s\n", error.c_str()), 3;
        error.clear();
        if (openRealLink({LinkKind::DirectIo, {}, {}}, error))
            return 2;
        const bool explained = has(error, "setcap cap_sys_rawio+ep ") || has(error, "kernel lockdown") ||
                               has(error, "only on x86") || has(error, "offers no such access");
        if (!has(error, "direct I/O") || !explained)
            return std::fprintf(stderr, "%s\n", error.c_str()), 4;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

// Puts CAP_SYS_RAWIO into the inheritable and ambient sets too, so the drop has every set to empty.
bool raiseRawIoEverywhere() {
    cap_t caps = cap_get_proc();
    const cap_value_t rawIo[] = {CAP_SYS_RAWIO};
    const bool set =
        caps && cap_set_flag(caps, CAP_INHERITABLE, 1, rawIo, CAP_SET) == 0 && cap_set_proc(caps) == 0;
    cap_free(caps);
    return set && prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_SYS_RAWIO, 0, 0) == 0;
}

TEST(Links, DropAllCapabilitiesLeavesEverySetEmpty) {
    if (!holdsRawIo())
        GTEST_SKIP() << "needs a process with CAP_SYS_RAWIO to drop";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!raiseRawIoEverywhere())
            _exit(3);
        std::string error;
        if (!dropAllCapabilities(error))
            _exit(1);
        cap_t now = cap_get_proc();
        cap_t none = cap_init();
        const bool empty = now && none && cap_compare(now, none) == 0;
        const bool noAmbient = prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_IS_SET, CAP_SYS_RAWIO, 0, 0) == 0;
        cap_free(now);
        cap_free(none);
        _exit(empty && noAmbient ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the kernel refused, 2: a capability remained, 3: setup failed";
}

} // namespace
} // namespace qlm
