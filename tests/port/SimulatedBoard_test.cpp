/*
 * Drives SimulatedBoard directly. A write to a data register latches that byte and tunes the board
 * to it. A read of the status address reports a status built from the unplugged, keyed and carrier
 * flags. Counters record data writes and status polls.
 */
#include "port/SimulatedBoard.h"

#include <gtest/gtest.h>

namespace qlm {
namespace {

TEST(SimulatedBoard, StatusTakesUnpluggedOverKeyedOverCarrierOverIdle) {
    struct Case {
        bool unplugged, keyed, carrier;
        std::uint8_t status;
    };
    // Unplugged (226) wins over keyed (232), which wins over a carrier on the tuned code (224),
    // which wins over idle (228).
    const Case cases[] = {
        {false, false, false, 228}, {false, false, true, 224}, {false, true, false, 232},
        {false, true, true, 232},   {true, false, false, 226}, {true, false, true, 226},
        {true, true, false, 226},   {true, true, true, 226},
    };
    for (const auto& c : cases) {
        SimulatedBoard board;
        board.write(kLpt1Data, 40);
        board.setUnplugged(c.unplugged);
        board.setKeyed(c.keyed);
        board.setCarrier(40, c.carrier);
        EXPECT_EQ(board.read(kStatusAddress), c.status)
            << "unplugged " << c.unplugged << " keyed " << c.keyed << " carrier " << c.carrier;
        // lastStatus keeps the byte the last status read returned.
        EXPECT_EQ(board.lastStatus(), c.status);
    }
}

TEST(SimulatedBoard, CarrierShowsOnlyWhileItsCodeIsTuned) {
    SimulatedBoard board;
    board.setCarrier(74, true);
    const std::pair<std::uint8_t, std::uint8_t> tunedAndStatus[] = {
        {73, 228}, {74, 224}, {75, 228}, {74, 224}};
    for (const auto& [code, status] : tunedAndStatus) {
        board.write(kLpt1Data, code);
        EXPECT_EQ(board.read(kStatusAddress), status) << int(code);
    }
    board.setCarrier(74, false);
    EXPECT_EQ(board.read(kStatusAddress), 228);
    board.setCarrier(74, true);
    // clearCarriers removes every carrier, even one set just before.
    board.clearCarriers();
    EXPECT_EQ(board.read(kStatusAddress), 228);
}

TEST(SimulatedBoard, EachDataRegisterLatchesItsOwnByteAndTheLastDataWriteTunes) {
    SimulatedBoard board;
    EXPECT_EQ(board.latched(kLpt1Data), 0);
    EXPECT_EQ(board.latched(kLpt2Data), 0);

    board.write(kLpt1Data, 10);
    // Either data register retunes the board, so the tuned code follows the most recent data
    // write.
    EXPECT_EQ(board.tunedCode(), 10);
    board.write(kLpt2Data, 20);
    EXPECT_EQ(board.tunedCode(), 20);
    board.write(kLpt1Data, 10); // the same byte again still retunes
    EXPECT_EQ(board.tunedCode(), 10);

    // The control register and stray addresses neither latch nor tune.
    board.write(kStatusAddress, 99);
    board.write(0x379, 98);
    EXPECT_EQ(board.tunedCode(), 10);
    EXPECT_EQ(board.latched(kLpt1Data), 10);
    EXPECT_EQ(board.latched(kLpt2Data), 20);
    EXPECT_EQ(board.read(kLpt1Data), 10);
    EXPECT_EQ(board.read(kLpt2Data), 20);
    // A stray address reads as 0xFF.
    EXPECT_EQ(board.read(0x379), 0xFF);
}

TEST(SimulatedBoard, CountsDataWritesAndStatusPollsOnly) {
    SimulatedBoard board;
    board.write(kLpt1Data, 1);
    board.write(kLpt2Data, 2);
    board.write(kLpt1Data, 3);
    board.write(kStatusAddress, 0);
    board.write(0x300, 4);
    board.read(kLpt1Data);
    board.read(kLpt2Data);
    board.read(kStatusAddress);
    board.read(kStatusAddress);
    board.read(0x300);
    // Only writes to the two data registers count, and only reads of the status address count as
    // polls.
    EXPECT_EQ(board.dataWrites(), 3u);
    EXPECT_EQ(board.statusPolls(), 2u);
}

} // namespace
} // namespace qlm
