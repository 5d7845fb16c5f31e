#include "core/ControllerState.h"
#include "port/MappedPort.h"
#include "port/PortLink.h"
#include "port/SimulatedBoard.h"
#include "support/ScriptedPrompter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace qlm {
namespace {

using ::testing::ElementsAre;

struct Access {
    char kind; // 'w' or 'r'
    std::uint16_t address;
    std::uint8_t value; // written, or answered
    bool operator==(const Access&) const = default;
};

void PrintTo(const Access& a, std::ostream* os) { *os << a.kind << ' ' << a.address << ' ' << int(a.value); }

// Answers reads from a table (0xFF elsewhere) and records every access in order.
class RecordingPort final : public PortIo {
public:
    void write(std::uint16_t address, std::uint8_t value) override { log.push_back({'w', address, value}); }
    std::uint8_t read(std::uint16_t address) override {
        const auto it = answers.find(address);
        const std::uint8_t value = it == answers.end() ? 0xFF : it->second;
        log.push_back({'r', address, value});
        return value;
    }
    std::string describe() const override { return "recording port"; }

    std::map<std::uint16_t, std::uint8_t> answers;
    std::vector<Access> log;
};

class PortLinkTest : public ::testing::Test {
protected:
    RecordingPort io;
    ControllerState state;
    test::ScriptedPrompter prompter;
    PortLink link{io, state, prompter};
};

TEST_F(PortLinkTest, WriteCodeSendsTheLowEightBitsToPortBase) {
    state.PortBase = kLpt1Data;
    const std::pair<std::int16_t, std::uint8_t> cases[] = {{300, 44}, {-5, 251}, {256, 0}, {74, 74}};
    for (const auto& [code, byte] : cases) {
        io.log.clear();
        link.WriteCode(code);
        EXPECT_THAT(io.log, ElementsAre(Access{'w', kLpt1Data, byte})) << code;
    }
}

TEST_F(PortLinkTest, OnLpt2CodesGoTo632WhileTheStatusPollStaysOn890) {
    state.PortBase = kLpt2Data;
    io.answers[kStatusAddress] = 224;
    link.WriteCode(74);
    EXPECT_EQ(link.PollStatus(), 224);
    EXPECT_THAT(io.log, ElementsAre(Access{'w', kLpt2Data, 74}, Access{'w', kStatusAddress, 0},
                                    Access{'r', kStatusAddress, 224}));
}

TEST_F(PortLinkTest, PollStatusReturnsTheByteReadUnchanged) {
    for (const std::uint8_t status : {224, 226, 232, 225, 228}) {
        io.answers[kStatusAddress] = status;
        EXPECT_EQ(link.PollStatus(), status);
    }
}

TEST_F(PortLinkTest, ReadoutShowsTheControlThenTheLpt1DataRegisterWritingNothing) {
    state.PortBase = kLpt2Data; // the readout ignores the chosen port
    io.answers[kStatusAddress] = 224;
    io.answers[kLpt1Data] = 255;
    link.PortReadout();
    EXPECT_THAT(prompter.texts(), ElementsAre("Port 37A= 224", "Port &H378= 255"));
    EXPECT_THAT(io.log, ElementsAre(Access{'r', kStatusAddress, 224}, Access{'r', kLpt1Data, 255}));
}

TEST(PortLinkOnACard, TheReadoutNamesTheAddressesReallyRead) {
    auto recording = std::make_unique<RecordingPort>();
    RecordingPort& card = *recording;
    card.answers[0xD012] = 224;
    card.answers[0xD010] = 74;
    MappedPort io(std::move(recording), PortAddresses{0xD010, 0xC010, 0xD012});
    ControllerState state;
    test::ScriptedPrompter prompter;
    PortLink link(io, state, prompter);

    link.PortReadout();
    EXPECT_THAT(prompter.texts(), ElementsAre("Port D012= 224", "Port &HD010= 74"));
    state.PortBase = kLpt2Data;
    link.WriteCode(30);
    EXPECT_EQ(link.PollStatus(), 224);
    EXPECT_THAT(card.log,
                ElementsAre(Access{'r', 0xD012, 224}, Access{'r', 0xD010, 74}, Access{'w', 0xC010, 30},
                            Access{'w', 0xD012, 0}, Access{'r', 0xD012, 224}));
}

TEST(PortLinkOnSimulatedBoard, PollSeesTheCarrierOnTheCodeJustWritten) {
    SimulatedBoard board;
    ControllerState state;
    state.PortBase = kLpt2Data;
    test::ScriptedPrompter prompter;
    PortLink link(board, state, prompter);
    board.setCarrier(251, true);

    link.WriteCode(-5);
    EXPECT_EQ(link.PollStatus(), kStatusSignal);
    link.WriteCode(250);
    EXPECT_EQ(link.PollStatus(), SimulatedBoard::kIdleStatus);
    EXPECT_EQ(board.latched(kLpt2Data), 250);
    EXPECT_EQ(board.latched(kLpt1Data), 0);
    EXPECT_EQ(board.dataWrites(), 2u);
    EXPECT_EQ(board.statusPolls(), 2u);
}

} // namespace
} // namespace qlm
