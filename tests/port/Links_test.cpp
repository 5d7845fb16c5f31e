/*
 * Tests how port links are opened: parsing the link kind from text, running the device-file link
 * on ordinary files that stand in for the device, the error text when opening fails, and dropping
 * process capabilities. openRealLink takes a LinkConfig of kind, device path and optional
 * addresses. On failure it returns null and fills the error string. The capability tests run their
 * bodies through helpers and check only the status or message those return.
 */
#include "port/DevPort.h"
#include "port/Links.h"
#include "support/Capabilities.h"
#include "support/Child.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qlm {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;

// Reads the whole file as bytes, zero bytes included.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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
        // parseLinkKind returns whether it recognised the text and writes the kind only then; a
        // refused text leaves the earlier kind.
        EXPECT_EQ(parseLinkKind(text, kind), expected.has_value()) << '"' << text << '"';
        EXPECT_EQ(kind, expected.value_or(before)) << '"' << text << '"';
    }
}

TEST(Links, DevPortOnAMissingDeviceNamesThePathAndTheReason) {
    test::TempDir dir;
    const std::string path = dir.file("nope").string();
    std::string error;
    // The error must carry both the path and the system's reason text.
    EXPECT_EQ(openRealLink({LinkKind::DevPort, path, {}}, error), nullptr);
    EXPECT_THAT(error, HasSubstr(path));
    EXPECT_THAT(error, HasSubstr("No such file or directory"));
}

TEST(Links, DevPortPutsEachByteAtTheOffsetOfItsAddress) {
    test::TempDir dir;
    // A 1024-byte zero file stands in for the port device; each address is a byte offset into it.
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
    // The file is empty, so any read runs past its end; 0xFF comes back and the link records the
    // failure.
    EXPECT_EQ(io->read(kStatusAddress), 0xFF); // past the end: nothing comes in
    ASSERT_TRUE(io->failed());
    EXPECT_THAT(io->failure(), HasSubstr(file.string()));
    EXPECT_THAT(io->failure(), HasSubstr("890"));

    // Once failed, the link drops writes and keeps returning 0xFF on reads.
    io->write(kLpt1Data, 7);
    EXPECT_EQ(io->read(kLpt1Data), 0xFF);
    io.reset();
    EXPECT_EQ(contents(file), ""); // the write after the failure was dropped
}

TEST(Links, WithoutCapabilitiesTheRealLinksRefuseWithTheFix) {
    test::TempDir dir;
    const auto readOnly = dir.write("port", std::string(1024, '\0'));
    // Only the owner may read the file, so opening it as the device is denied.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);

    // Body results: 0 as expected, 1 still privileged, 2 a link opened, 3 and 4 a wrong message from
    // the device file and from direct I/O, printed for the log.
    const int status = test::runUnprivileged([&] {
        if (test::holdsRawIo())
            return 1; // never ask for real ports with the right to get them
        const auto has = [](const std::string& text, const char* part) {
            return text.find(part) != std::string::npos;
        };
        std::string error;
        if (openRealLink({LinkKind::DevPort, readOnly.string(), {}}, error))
            return 2;
        // The device-file refusal must name the path, the reason and a setcap hint.
        if (!has(error, readOnly.c_str()) || !has(error, "Permission denied") ||
            !has(error, "setcap cap_sys_rawio+ep "))
            return std::fprintf(stderr, "%s\n", error.c_str()), 3;
        error.clear();
        // Direct I/O must refuse too, with one of the explanations the code gives: the setcap
        // hint, kernel lockdown, a non-x86 machine, or a kernel that offers no such access.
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

TEST(Links, DropAllCapabilitiesLeavesEverySetEmpty) {
    // Without CAP_SYS_RAWIO there is nothing to drop.
    if (!test::holdsRawIo())
        GTEST_SKIP() << "needs a process with CAP_SYS_RAWIO to drop";
    // The child raises CAP_SYS_RAWIO, drops all capabilities and reports any left over; an empty
    // string means every step held.
    const std::string failure = test::runInChild([]() -> std::string {
        if (std::string raised = test::raiseRawIoEverywhere(); !raised.empty())
            return raised;
        std::string error;
        if (!dropAllCapabilities(error))
            return "the kernel refused: " + error;
        if (std::string left = test::capabilitiesLeft(); !left.empty())
            return "capabilities left: " + left;
        return {};
    });
    EXPECT_EQ(failure, "");
}

} // namespace
} // namespace qlm
