/*
 * Tests port addresses given in place of the standard parallel port ones. It covers parsing them
 * from text, and mapping a device-file link's reads and writes onto them. It also covers finding
 * parallel ports in /proc/ioports text to suggest an address. parallelPortsIn yields ports with a
 * name and an optional base. fillHiddenBases fills in bases the listing hid. kernelPortsSentence
 * turns the list into advice for the user.
 */
#include "port/DevPort.h"
#include "port/KernelPorts.h"
#include "port/Links.h"
#include "port/MappedPort.h"
#include "port/PortAddresses.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace qlm {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(PortAddresses, ParseTakesHexOrDecimalAndRefusesJunkAndTheSystemsOwnAddresses) {
    const std::pair<const char*, std::optional<std::uint16_t>> cases[] = {
        {"0xd010", 0xD010},
        {"0XD010", 0xD010},
        {" 0xD010\t", 0xD010},
        {"53264", 0xD010},
        {"888", 888},
        {"0x378", 888},
        {"0x100", 0x100},
        {"0xfffd", 0xFFFD},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"0x", std::nullopt},
        {"d010", std::nullopt},
        {"0xd01g", std::nullopt},
        {"0x-10", std::nullopt},
        {"-888", std::nullopt},
        {"+888", std::nullopt},
        {"888 0", std::nullopt},
        {"8.88", std::nullopt},
        {"0x0x378", std::nullopt},
        {"0xff", std::nullopt},
        {"60", std::nullopt},
        {"0", std::nullopt}, // timer, keyboard, DMA
        {"0xfffe", std::nullopt},
        {"65536", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // Accepted text is a decimal number, or hex after 0x or 0X, with surrounding blanks trimmed;
    // signs, inner blanks, dots and a doubled prefix are refused. The cases accept 0x100 up to
    // 0xFFFD and refuse 0xff, 60, 0, 0xfffe and anything past 16 bits.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parsePortAddress(text), expected) << '"' << text << '"';
    // hexAddress writes lower-case hex after a 0x prefix.
    EXPECT_EQ(hexAddress(0xD010), "0xd010");
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An ordinary file stands in for the port space: the byte for an address sits at its offset.
TEST(PortAddresses, TheDevPortLinkReachesTheCardsAddressesInPlaceOfTheStandardOnes) {
    test::TempDir dir;
    // The file runs past 0xD012, so every mapped address has a byte.
    const auto file = dir.write("port", std::string(0xD020, '\0'));
    {
        std::fstream poke(file, std::ios::binary | std::ios::in | std::ios::out);
        poke.seekp(0xD012);
        poke.put('\xE0'); // the card's status register answers 224
    }
    // The addresses replace LPT1 data, LPT2 data and status, in that order, as the reads and
    // writes below show.
    LinkConfig config{LinkKind::DevPort, file.string(), PortAddresses{0xD010, 0xC010, 0xD012}};
    std::string error;
    auto io = openRealLink(config, error);
    ASSERT_NE(io, nullptr) << error;

    EXPECT_EQ(io->read(kStatusAddress), 0xE0);
    io->write(kLpt1Data, 74);
    io->write(kLpt2Data, 30);
    EXPECT_EQ(io->read(kLpt1Data), 74);
    // physical() reports the address a logical one is mapped to.
    EXPECT_EQ(io->physical(kLpt1Data), 0xD010);
    EXPECT_EQ(io->physical(kStatusAddress), 0xD012);
    io.reset();

    const std::string bytes = contents(file);
    ASSERT_EQ(bytes.size(), 0xD020u);
    EXPECT_EQ(bytes[0xD010], 74);
    EXPECT_EQ(bytes[0xC010], 30);
    EXPECT_EQ(bytes[kLpt1Data], 0) << "nothing may land on the standard address";
    EXPECT_EQ(bytes[kLpt2Data], 0);
}

// Sample /proc/ioports text with parport0 on the standard block plus a second range, parport1 on a
// card with two blocks, and a parport_serial entry the parser must not count.
constexpr const char* kIoportsWithCard = R"(0000-0cf7 : PCI Bus 0000:00
  0000-001f : dma1
  0378-037a : parport0
  037b-037f : parport0
  03f8-03ff : serial
  0778-077a : parport0
0d00-ffff : PCI Bus 0000:00
  d000-dfff : PCI Bus 0000:05
    d000-d007 : 0000:05:00.0
      d000-d002 : parport1
    d010-d017 : 0000:05:00.0
      d010-d017 : parport1
    d020-d027 : 0000:05:00.0
      d020-d027 : parport_serial
)";

TEST(KernelPorts, TheListNamesEachParallelPortWithItsAddressesAndADataAddressToSet) {
    const auto ports = parallelPortsIn(kIoportsWithCard);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].name, "parport0");
    EXPECT_EQ(ports[0].base, 0x378);
    EXPECT_EQ(ports[1].name, "parport1");
    // parport0's base is its first range; parport1's is 0xd010, the start of its 8-address block.
    EXPECT_EQ(ports[1].base, 0xD010) << "the 8-address block, not the extended control registers";

    const std::string sentence = kernelPortsSentence(ports);
    EXPECT_THAT(sentence, HasSubstr("parport0 at 0x378-0x37f and 0x778-0x77a"));
    EXPECT_THAT(sentence, HasSubstr("parport1 at 0xd000-0xd002 and 0xd010-0xd017"));
    // The sentence carries a setting to copy, LPT1 set to parport1's base.
    EXPECT_THAT(sentence, HasSubstr("LPT1=0xd010"));
    EXPECT_THAT(sentence, Not(HasSubstr("parport_serial")));
}

TEST(KernelPorts, HiddenAddressesComeFromTheDriversOwnFileOrAreSaidToBeHidden) {
    // What a reader without CAP_SYS_ADMIN sees.
    const char* hidden = "0000-0000 : PCI Bus 0000:00\n  0000-0000 : parport0\n  0000-0000 : parport0\n"
                         "    0000-0000 : parport1\n";
    // Zeroed ranges still name both ports but give no base.
    auto ports = parallelPortsIn(hidden);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_FALSE(ports[0].base.has_value());
    EXPECT_THAT(kernelPortsSentence(ports),
                HasSubstr("parport0 (address hidden); parport1 (address hidden)"));
    EXPECT_THAT(kernelPortsSentence(ports), HasSubstr("sudo grep parport /proc/ioports"));

    // The reader is asked by port name and only parport1's answers; its first number, 53264,
    // becomes the base 0xD010.
    fillHiddenBases(ports, [](const std::string& name) {
        return name == "parport1" ? std::string("53264\t53248\n") : std::string();
    });
    EXPECT_FALSE(ports[0].base.has_value());
    EXPECT_EQ(ports[1].base, 0xD010);
    EXPECT_THAT(kernelPortsSentence(ports), HasSubstr("parport1 at 0xd010"));
    EXPECT_THAT(kernelPortsSentence(ports), HasSubstr("LPT1=0xd010"));
}

TEST(KernelPorts, NoParallelPortSaysSo) {
    // A serial range and an unparsable line yield no ports.
    EXPECT_TRUE(parallelPortsIn("0000-0cf7 : PCI Bus 0000:00\n  03f8-03ff : serial\nnot a line\n").empty());
    EXPECT_THAT(kernelPortsSentence({}), HasSubstr("lists no parallel port in /proc/ioports"));
}

} // namespace
} // namespace qlm
