/*
 * Tests split transmit/receive. Each case starts on receive tag 27.205 (code 50) with TX tag
 * 27.405 (code 30) and one tick already run. In split mode, keying the board tunes the TX record
 * once and releasing it returns to the receive record. Outside split mode only the transmit button
 * switches, and pressing it also stops a scan.
 */
#include "support/ControllerFixture.h"

namespace qlm::test {
namespace {

class SplitTest : public ControllerFixture {
protected:
    void SetUp() override {
        openTable({{50, "27.205", "CB CH 20"}, {30, "27.405", "CB CH 40"}, {51, "27.195", ""}});
        c.panel.TX.set("27.405");
        typeFrequency("27.205");
        c.cycle.tick();
    }
};

// CurCode stays 50 while the TX code is on the air, and the held key writes nothing more. On
// release, exactly one write returns the board to the receive record.
TEST_F(SplitTest, KeyingInSplitModeTunesTheTxFrequencyOnceAndReleasingReturns) {
    c.panel.OPTIONsplit2.set(true);
    board.setKeyed(true);
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text1.get(), "27.405");
    EXPECT_EQ(c.panel.TransmitBTN.get(), "T X  ACTIVE");
    EXPECT_EQ(c.panel.Text12.get(), "SPLIT TX/RX");
    EXPECT_EQ(c.state.CurCode, 50);
    const auto writes = board.dataWrites();
    c.cycle.tick();
    c.cycle.tick();
    EXPECT_EQ(board.dataWrites(), writes);

    board.setKeyed(false);
    board.setCarrier(30, true); // 224 counts as "not transmitting" too
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text1.get(), "27.205");
    EXPECT_EQ(c.panel.TransmitBTN.get(), "RECEIVING");
    EXPECT_EQ(c.panel.Text12.get(), "");
    EXPECT_EQ(board.dataWrites(), writes + 1);
}

TEST_F(SplitTest, NormalModeIgnoresTheKeyAndTheButtonSwitchesByHand) {
    board.setKeyed(true);
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text1.get(), "27.205");
    EXPECT_EQ(c.panel.TransmitBTN.get(), "RECEIVING");
    EXPECT_EQ(c.panel.SplitSTAT.get(), "DISABLED");

    board.setKeyed(false);
    c.scanner.scanButton();
    c.split.transmitButton();
    EXPECT_NE(c.scanner.mode(), ScanMode::Scan);
    EXPECT_EQ(c.panel.Command4.get(), "S&CAN");
    EXPECT_EQ(c.panel.Text1.get(), "27.405");
    c.cycle.tick();
    EXPECT_EQ(c.panel.Text1.get(), "27.405"); // stays until the next click
    EXPECT_EQ(c.panel.Text12.get(), "SPLIT TX/RX");
    c.split.transmitButton();
    EXPECT_EQ(c.panel.Text1.get(), "27.205");
}

// A TX tag with no record retunes the receive record without any message, while the button still
// reads transmitting.
TEST_F(SplitTest, AnUnknownTxTagRetunesTheReceiveRecord) {
    c.panel.TX.set("27.999");
    c.split.transmitButton();
    EXPECT_EQ(c.panel.Text1.get(), "27.205");
    EXPECT_EQ(c.panel.TransmitBTN.get(), "T X  ACTIVE");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SplitTest, AScanGoesOnWhileTransmitting) {
    c.panel.OPTIONsplit2.set(true);
    c.scanner.scanButton();
    board.setKeyed(true);
    port.log.clear();
    c.cycle.tick();
    // The TX code goes out, then the scan's next record: the one after 27.405 in table order.
    EXPECT_EQ(port.codesWritten(), (std::vector<int>{30, 51}));
    EXPECT_EQ(c.panel.Text1.get(), "27.195");
}

} // namespace
} // namespace qlm::test
