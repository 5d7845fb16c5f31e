/*
 * Checks that PortLink sends a code's low byte to the data register that ControllerState::PortBase
 * picks, polls status with a zero write then a read, and prints a readout that only reads. A
 * RecordingPort logs each access as write flag, address and byte, so each test compares the exact
 * bus traffic.
 */
#include "core/ControllerState.h"
#include "port/MappedPort.h"
#include "port/PortLink.h"
#include "port/SimulatedBoard.h"
#include "support/RecordingPort.h"
#include "support/ScriptedPrompter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace qlm {
namespace {

using ::testing::ElementsAre;

using Access = test::RecordingPort::Access;

// io records each access and forwards it to bus, whose answers map gives the byte for each address
// read.
class PortLinkTest : public ::testing::Test {
protected:
    test::AnsweringPort bus;
    test::RecordingPort io{bus};
    ControllerState state;
    test::ScriptedPrompter prompter;
    PortLink link{io, state, prompter};
};

TEST_F(PortLinkTest, WriteCodeSendsTheLowEightBitsToPortBase) {
    state.PortBase = kLpt1Data;
    // Only the low eight bits go out: 300 is 256 + 44, so 44 is sent; -5 wraps to 251 and 256 to
    // 0.
    const std::pair<std::int16_t, std::uint8_t> cases[] = {{300, 44}, {-5, 251}, {256, 0}, {74, 74}};
    for (const auto& [code, byte] : cases) {
        io.log.clear();
        link.WriteCode(code);
        EXPECT_THAT(io.log, ElementsAre(Access{true, kLpt1Data, byte})) << code;
    }
}

TEST_F(PortLinkTest, OnLpt2CodesGoTo632WhileTheStatusPollStaysOn890) {
    state.PortBase = kLpt2Data;
    // The poll uses the status address whichever data register PortBase selects.
    bus.answers[kStatusAddress] = 224;
    link.WriteCode(74);
    EXPECT_EQ(link.PollStatus(), 224);
    EXPECT_THAT(io.log, ElementsAre(Access{true, kLpt2Data, 74}, Access{true, kStatusAddress, 0},
                                    Access{false, kStatusAddress, 224}));
}

TEST_F(PortLinkTest, PollStatusReturnsTheByteReadUnchanged) {
    for (const std::uint8_t status : {224, 226, 232, 225, 228}) {
        bus.answers[kStatusAddress] = status;
        EXPECT_EQ(link.PollStatus(), status);
    }
}

TEST_F(PortLinkTest, ReadoutShowsTheControlThenTheLpt1DataRegisterWritingNothing) {
    // The status address prints bare and the LPT1 data address with &H, each followed by the byte
    // read.
    state.PortBase = kLpt2Data; // the readout ignores the chosen port
    bus.answers[kStatusAddress] = 224;
    bus.answers[kLpt1Data] = 255;
    link.PortReadout();
    EXPECT_THAT(prompter.texts(), ElementsAre("Port 37A= 224", "Port &H378= 255"));
    EXPECT_THAT(io.log, ElementsAre(Access{false, kStatusAddress, 224}, Access{false, kLpt1Data, 255}));
}

TEST(PortLinkOnACard, TheReadoutNamesTheAddressesReallyRead) {
    test::AnsweringPort card;
    card.answers[0xD012] = 224;
    card.answers[0xD010] = 74;
    auto recording = std::make_unique<test::RecordingPort>(card);
    test::RecordingPort& log = *recording;
    // The three addresses stand in for LPT1 data, LPT2 data and status in that order, so an LPT2
    // write lands on 0xC010.
    MappedPort io(std::move(recording), PortAddresses{0xD010, 0xC010, 0xD012});
    ControllerState state;
    test::ScriptedPrompter prompter;
    PortLink link(io, state, prompter);

    link.PortReadout();
    EXPECT_THAT(prompter.texts(), ElementsAre("Port D012= 224", "Port &HD010= 74"));
    state.PortBase = kLpt2Data;
    link.WriteCode(30);
    EXPECT_EQ(link.PollStatus(), 224);
    EXPECT_THAT(log.log, ElementsAre(Access{false, 0xD012, 224}, Access{false, 0xD010, 74},
                                     Access{true, 0xC010, 30}, Access{true, 0xD012, 0},
                                     Access{false, 0xD012, 224}));
}

TEST(PortLinkOnSimulatedBoard, PollSeesTheCarrierOnTheCodeJustWritten) {
    SimulatedBoard board;
    ControllerState state;
    state.PortBase = kLpt2Data;
    test::ScriptedPrompter prompter;
    PortLink link(board, state, prompter);
    // 251 is the byte that -5 becomes, so the first poll sees the carrier and the poll after 250
    // sees idle.
    board.setCarrier(251, true);

    link.WriteCode(-5);
    EXPECT_EQ(link.PollStatus(), kStatusSignal);
    link.WriteCode(250);
    EXPECT_EQ(link.PollStatus(), SimulatedBoard::kIdleStatus);
    EXPECT_EQ(board.latched(kLpt2Data), 250);
    EXPECT_EQ(board.latched(kLpt1Data), 0);
    // The zero written by each poll does not count as a data write.
    EXPECT_EQ(board.dataWrites(), 2u);
    EXPECT_EQ(board.statusPolls(), 2u);
}

} // namespace
} // namespace qlm
