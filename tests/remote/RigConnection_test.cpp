#include "remote/RigConnection.h"
#include "remote/RigDesk.h"
#include "remote/RigKey.h"
#include "support/ControllerFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace qlm::test {
namespace {

class RigConnectionTest : public ControllerFixture {
protected:
    void SetUp() override {
        openTemplate(); // code 30 is 27.405 (CB 40), 45 is 27.255 (CB 23); 25.155 to 27.705 in all
        loadBank({{0, "27.405"}, {1, "27.255"}, {2, ""}, {3, "27.999"}});
        typeFrequency("27.405");
        c.cycle.tick();
        desk.publish(controller);
    }

    // Everything the client sends, answered as the server would, a line at a time: each conversation
    // starts from what the last tick published, and a command that acts is carried out by the next tick.
    std::string converse(remote::RigConnection& connection, std::string_view bytes) {
        std::string out;
        desk.publish(controller);
        while (true) {
            if (connection.waiting())
                desk.carryOut(controller);
            connection.collect(out);
            if (bytes.empty())
                return out;
            bytes.remove_prefix(connection.feed(bytes, out));
        }
    }
    std::string say(std::string_view bytes) { return converse(rig, bytes); }

    remote::RigDesk desk;
    remote::RigConnection rig{desk};
};

TEST_F(RigConnectionTest, AnswersEachCommandAsRigctldDoes) {
    const std::vector<std::pair<std::string, std::string>> talk = {
        // frequency: the tuned record's tag in Hz; setting it tunes the first record with that tag
        {"f\n", "27405000\n"},
        {"+f\n", "get_freq:\nFrequency: 27405000\nRPRT 0\n"},
        {";\\get_freq\n", "get_freq:;Frequency: 27405000;RPRT 0\n"},
        {"F 27255000\n", "RPRT 0\n"},
        {"\\get_freq\n", "27255000\n"},
        {"+F 27405000.000000\n", "set_freq: 27405000.000000\nRPRT 0\n"},
        {"f\r\n", "27405000\n"},
        {"F 27999000\n", "RPRT -1\n"}, // no record holds 27.999
        {"F 27405500\n", "RPRT -1\n"}, // no tag names a part of a kilohertz
        {"F\n", "RPRT -1\n"},
        {"F abc\n", "RPRT -1\n"},
        {"f\n", "27405000\n"},
        // mode: AM only
        {"m\n", "AM\n6000\n"},
        {"+m\n", "get_mode:\nMode: AM\nPassband: 6000\nRPRT 0\n"},
        {"M AM 6000\n", "RPRT 0\n"},
        {"M AM 0\n", "RPRT 0\n"},
        {"M FM 15000\n", "RPRT -1\n"},
        {"+M USB 2400\n", "set_mode: USB 2400\nRPRT -1\n"},
        {"M AM\n", "RPRT -1\n"},
        {"\\get_lock_mode\n", "0\nRPRT 0\n"}, // as rigctld answers it, value and report
        // one VFO, answering to every name
        {"v\n", "VFOA\n"},
        {"+v\n", "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
        {"V VFOA\n", "RPRT 0\n"},
        {"V VFOB\n", "RPRT 0\n"},
        {"v\n", "VFOA\n"},
        {"V None\n", "RPRT -1\n"},
        {"V Elsewhere\n", "RPRT -1\n"},
        {"V\n", "RPRT -1\n"},
        // what rig model 2 asks when it opens
        {"\\chk_vfo\n", "0\n"},
        {"+\\chk_vfo\n", "ChkVFO: 0\n"},
        {"\\get_powerstat\n", "1\n"},
        {"+\\get_powerstat\n", "get_powerstat:\nPower Status: 1\nRPRT 0\n"},
        // transmitter: read only
        {"t\n", "0\n"},
        {"+t\n", "get_ptt:\nPTT: 0\nRPRT 0\n"},
        {"T 1\n", "RPRT -11\n"},
        {"T 0\n", "RPRT -11\n"},
        {"T\n", "RPRT -1\n"},
        // split and the TX frequency
        {"s\n", "0\nVFOA\n"},
        {"S 1 VFOB\n", "RPRT 0\n"},
        {"+s\n", "get_split_vfo:\nSplit: 1\nTX VFO: VFOB\nRPRT 0\n"},
        {"S 2 VFOB\n", "RPRT -1\n"},
        {"S 1\n", "RPRT -1\n"},
        {"S 0 Nowhere\n", "RPRT -1\n"},
        {"\\set_split_vfo 0 VFOA\n", "RPRT 0\n"},
        {"s\n", "0\nVFOA\n"},
        {"i\n", "27345000\n"},
        {"I 27255000\n", "RPRT 0\n"},
        {"+i\n", "get_split_freq:\nTX Frequency: 27255000\nRPRT 0\n"},
        {"I 27999000\n", "RPRT -1\n"},
        {"I\n", "RPRT -1\n"},
        // signal level
        {"l STRENGTH\n", "-54\n"},
        {"+l STRENGTH\n", "get_level: STRENGTH\n-54\nRPRT 0\n"},
        {"l RFPOWER\n", "RPRT -1\n"},
        {"l\n", "RPRT -1\n"},
        // memory channel: the slot of the loaded bank
        {"e\n", "RPRT -11\n"}, // nothing picked yet
        {"E 1\n", "RPRT 0\n"},
        {"e \n", "1\n"},
        {"+e\n", "get_mem:\nMemory#: 1\nRPRT 0\n"},
        {"f\n", "27255000\n"},
        {"E 2\n", "RPRT -1\n"}, // an empty slot
        {"E 3\n", "RPRT -1\n"}, // a tag no record holds
        {"E 100\n", "RPRT -1\n"},
        {"E -1\n", "RPRT -1\n"},
        {"E x\n", "RPRT -1\n"},
        {"e\n", "1\n"},
        // commands Hamlib knows and QLM does not serve
        {"j\n", "RPRT -4\n"},
        {"+\\get_rit\n", "get_rit:\nRPRT -4\n"},
        {"+L AF 0.5 extra\n", "set_level: AF 0.5\nRPRT -4\n"},
        {"\\dump_conf\n", "RPRT -4\n"},
        {"\\halt\n", "RPRT -4\n"},
        // nobody's commands
        {"\\no_such_command\n", "RPRT -8\n"},
        {"fm\n", "RPRT -8\n"},
        {"get_freq\n", "RPRT -8\n"},
        {"?\n", "RPRT -8\n"},
        {"+\n", "RPRT -8\n"},
        {std::string("\x01\x02\xff\x00\n", 5), "RPRT -8\n"},
        // no answer at all
        {"\n", ""},
        {"   \r\n", ""},
        {"# a comment\n", ""},
    };
    for (const auto& [request, answer] : talk)
        EXPECT_EQ(say(request), answer) << "request: " << request;
}

TEST_F(RigConnectionTest, TuningCommandsActAsTheOperatorsOwnActions) {
    const auto writes = board.dataWrites();
    EXPECT_EQ(say("F 27999000\n"), "RPRT -1\n");
    EXPECT_EQ(say("E 2\nE 3\nI 27999000\n"), "RPRT -1\nRPRT -1\nRPRT -1\n");
    EXPECT_EQ(board.dataWrites(), writes) << "a refused command sends nothing to the board";
    EXPECT_TRUE(prompter.shown.empty());

    EXPECT_EQ(say("F 27255000\n"), "RPRT 0\n");
    EXPECT_EQ(board.dataWrites(), writes + 1);
    EXPECT_EQ(board.tunedCode(), 45);
    EXPECT_EQ(c.state.CurCode, 45);
    EXPECT_EQ(c.panel.Text1.get(), "27.255");
    EXPECT_EQ(c.panel.Text2.get(), "23");
    EXPECT_EQ(c.panel.Caption.get(), "QLM - 27.255");

    EXPECT_EQ(say("E 0\n"), "RPRT 0\n");
    EXPECT_EQ(c.panel.Combo1.selected(), 0);
    EXPECT_EQ(c.panel.GroupChannel.get(), "0");
    EXPECT_EQ(board.tunedCode(), 30);

    EXPECT_EQ(say("S 1 VFOB\nI 27255000\n"), "RPRT 0\nRPRT 0\n");
    EXPECT_TRUE(c.panel.OPTIONsplit2.get());
    EXPECT_EQ(c.panel.TX.get(), "27.255");
    c.cycle.tick();
    EXPECT_EQ(c.panel.SplitSTAT.get(), "ACTIVE");
    board.setKeyed(true);
    c.cycle.tick(); // split transmit tunes the TX frequency while keyed
    EXPECT_EQ(board.tunedCode(), 45);
    EXPECT_EQ(say("t\nf\n"), "1\n27255000\n");
}

TEST_F(RigConnectionTest, ReadsOfTheSquelchAndTheVfoAnswerAsRigctldDoes) {
    const std::vector<std::pair<std::string, std::string>> talk = {
        {"\\get_dcd\n", "0\n"},
        {"+\\get_dcd\n", "get_dcd:\nDCD: 0\nRPRT 0\n"},
        {"\\get_vfo_info VFOA\n", "27405000\nAM\n6000\n0\n0\n"},
        {"+\\get_vfo_info VFOA\n",
         "get_vfo_info: VFOA\nFreq: 27405000\nMode: AM\nWidth: 6000\nSplit: 0\nSatMode: 0\nRPRT 0\n"},
        {"\\get_vfo_info\n", "RPRT -1\n"},
        {"\\get_vfo_info Nowhere\n", "RPRT -1\n"},
        // VFO mode: a command that aims at a VFO names it first; the others do not
        {"\\set_vfo_opt 1\n", "RPRT 0\n"},
        {"\\chk_vfo\n", "1\n"},
        {"f VFOA\n", "27405000\n"},
        {"+f currVFO\n", "get_freq:\nFrequency: 27405000\nRPRT 0\n"},
        {"f\n", "RPRT -1\n"},
        {"F VFOA 27255000\n", "RPRT 0\n"},
        {"f Main\n", "27255000\n"},
        {"v\n", "VFOA\n"},
        {"\\get_dcd\n", "0\n"},
        {"+\\set_vfo_opt 0\n", "set_vfo_opt: 0\nRPRT 0\n"},
        {"\\chk_vfo\n", "0\n"},
        {"f\n", "27255000\n"},
        {"\\set_vfo_opt 2\n", "RPRT -1\n"},
        {"\\set_vfo_opt\n", "RPRT -1\n"},
    };
    for (const auto& [request, answer] : talk)
        EXPECT_EQ(say(request), answer) << "request: " << request;

    board.setCarrier(45, true);
    c.cycle.tick();
    EXPECT_EQ(say("\\get_dcd\n"), "1\n") << "a signal on the tuned code opens the squelch";

    const std::string caps = say("\\dump_caps\n");
    EXPECT_TRUE(caps.starts_with("Caps dump for model: 2\n")) << caps;
    EXPECT_NE(caps.find("\nCan send Voice:\tN\n"), std::string::npos) << "the line clients read it up to";
    EXPECT_NE(caps.find("\nCan get DCD:\tY\n"), std::string::npos);
    EXPECT_NE(caps.find("\n\t25155000 Hz - 27705000 Hz\n"), std::string::npos) << "the open table's range";
    EXPECT_TRUE(caps.ends_with("\nRPRT 0\n"));
    EXPECT_EQ(say("+\\dump_caps\n"), "dump_caps:\n" + caps);
}

TEST_F(RigConnectionTest, CommandsThatActDoAsTheFrontPanelsControls) {
    // G UP and G DOWN step as TUNE UP and TUNE DOWN do.
    controller.press(Controller::Button::TuneUp);
    const std::string up = c.panel.Text1.get();
    controller.press(Controller::Button::TuneDown);
    ASSERT_EQ(c.panel.Text1.get(), "27.405");
    EXPECT_EQ(say("G UP\n"), "RPRT 0\n");
    EXPECT_EQ(c.panel.Text1.get(), up);
    EXPECT_EQ(say("+G DOWN\n"), "vfo_op: DOWN\nRPRT 0\n");
    EXPECT_EQ(board.tunedCode(), 30);
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"G TOGGLE\n", "RPRT -11\n"}, {"G FOO\n", "RPRT -1\n"},    {"G\n", "RPRT -1\n"},
        {"g TONE 0\n", "RPRT -11\n"}, {"g FOO 0\n", "RPRT -11\n"}, {"g VFO x\n", "RPRT -1\n"},
        {"g VFO\n", "RPRT -1\n"},     {"B 0\n", "RPRT -1\n"},      {"B 10\n", "RPRT -1\n"},
        {"B x\n", "RPRT -1\n"},
    };
    for (const auto& [request, answer] : refused)
        EXPECT_EQ(say(request), answer) << "request: " << request;

    // g: SCAN for the VFO, MEMO SCAN for the memories, SEEK for a programmed scan; STOP ends them.
    EXPECT_EQ(say("g VFO 0\n"), "RPRT 0\n");
    EXPECT_EQ(c.scanner.mode(), ScanMode::Scan);
    EXPECT_EQ(say("g VFO 0\n"), "RPRT 0\n");
    EXPECT_EQ(c.scanner.mode(), ScanMode::Scan)
        << "a second start leaves it on, where the button would switch it off";
    EXPECT_EQ(say("+g STOP 0\n"), "scan: STOP 0\nRPRT 0\n");
    EXPECT_NE(c.scanner.mode(), ScanMode::Scan);
    EXPECT_EQ(say("g MEM 0\n"), "RPRT 0\n");
    EXPECT_EQ(c.scanner.mode(), ScanMode::MemoScan);
    EXPECT_EQ(say("g PROG 0\n"), "RPRT 0\n");
    EXPECT_EQ(c.scanner.mode(), ScanMode::Seek);
    EXPECT_NE(c.scanner.mode(), ScanMode::MemoScan);
    EXPECT_EQ(say("g STOP 0\n"), "RPRT 0\n");
    EXPECT_NE(c.scanner.mode(), ScanMode::Seek);

    // B loads a bank as the keypad's BANK entry does and picks its first slot.
    settings.WriteSetting("BANK 2", "0", "27.255");
    settings.WriteSetting("BANK 2", "5", "27.405");
    EXPECT_EQ(say("+B 2\n"), "set_bank: 2\nRPRT 0\n");
    EXPECT_EQ(c.state.BankName, "BANK 2");
    EXPECT_EQ(c.panel.Combo1.selected(), 0);
    EXPECT_EQ(board.tunedCode(), 45);
    EXPECT_EQ(say("E 5\ne\nf\n"), "RPRT 0\n5\n27405000\n");
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(RigConnectionTest, ACommandThatActsWaitsForTheTickWhileReadsComeFromTheSnapshot) {
    std::string out;
    const std::string lines = "F 27255000\nf\n";
    EXPECT_EQ(rig.feed(lines, out), 11u);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(rig.waiting());
    EXPECT_EQ(rig.feed("f\n", out), 0u) << "the next line waits for the command's answer";
    EXPECT_EQ(board.tunedCode(), 30) << "nothing acts outside the tick";

    // A second client reads what the last tick published, undisturbed.
    remote::RigConnection other(desk);
    EXPECT_EQ(other.feed("f\n", out), 2u);
    EXPECT_EQ(out, "27405000\n");
    out.clear();

    // The tick carries the command out, as the operator's Enter would, without holding the thread for the
    // scan time; the client's next read sees it.
    c.panel.HScroll1.set(1000);
    const double before = clock.time;
    EXPECT_EQ(desk.carryOut(controller), 1u);
    EXPECT_LT(clock.time - before, 0.01);
    EXPECT_EQ(board.tunedCode(), 45);
    EXPECT_EQ(rig.feed("f\n", out), 2u);
    EXPECT_EQ(out, "RPRT 0\n27255000\n");
    // The operator's own tune still holds it.
    const double held = clock.time;
    controller.press(Controller::Button::TuneUp);
    EXPECT_GE(clock.time - held, 0.2);
}

TEST_F(RigConnectionTest, ReadsTheBoardAsTheLastTickFoundIt) {
    board.setKeyed(true);
    EXPECT_EQ(say("t\n"), "0\n") << "nothing polled yet";
    c.cycle.tick();
    EXPECT_EQ(say("t\nl STRENGTH\n"), "1\n-54\n");
    board.setKeyed(false);
    board.setCarrier(30, true);
    c.cycle.tick();
    EXPECT_EQ(say("t\nl STRENGTH\n"), "0\n0\n");
    board.setCarrier(30, false);
    board.setCarrier(45, true); // a signal on another code is no signal here
    c.cycle.tick();
    EXPECT_EQ(say("l STRENGTH\n"), "-54\n");
}

TEST_F(RigConnectionTest, DumpStateDescribesTheRadioFromItsTable) {
    const std::string state = say("\\dump_state\n");
    // Protocol 1, rig model 2, then the receive and transmit ranges: the template's 25.155 to 27.705 MHz.
    EXPECT_TRUE(
        state.starts_with("1\n2\n0\n25155000.000000 27705000.000000 0x1 -1 -1 0x1 0x0\n0 0 0 0 0 0 0\n"
                          "25155000.000000 27705000.000000 0x1 1000 4000 0x1 0x0\n0 0 0 0 0 0 0\n"))
        << state;
    EXPECT_NE(state.find("\n0x0\n0x0\n0x40000000\n"), std::string::npos) << "STRENGTH is a level to read";
    EXPECT_TRUE(state.ends_with("\ndone\n"));
    EXPECT_EQ(say("+\\dump_state\n"), "dump_state:\n" + state + "RPRT 0\n");
}

TEST_F(RigConnectionTest, TakesBytesALineAtATimeAndSurvivesBadInput) {
    std::string out;
    // One line per call, so a caller can share its time between clients.
    const std::string twoLines = "f\nv\n";
    EXPECT_EQ(rig.feed(twoLines, out), 2u);
    EXPECT_EQ(out, "27405000\n");
    // A line in pieces is answered when it ends.
    EXPECT_EQ(say("+\\get_"), "");
    EXPECT_EQ(say("vfo"), "");
    EXPECT_EQ(say("\n"), "get_vfo:\nVFO: VFOA\nRPRT 0\n");
    // An overlong line is answered once with an error, dropped, and the connection goes on.
    EXPECT_EQ(say(std::string(700, 'x')), "");
    EXPECT_EQ(say(std::string(700, 'y')), "RPRT -8\n");
    EXPECT_EQ(say(std::string(5000, 'z')), "");
    EXPECT_EQ(say("tail\nf\n"), "27405000\n");
    EXPECT_EQ(say(std::string(remote::RigConnection::kLineCap, 'F') + "\n"), "RPRT -8\n");
    // Junk of every byte value.
    std::string junk;
    for (int b = 0; b < 256; ++b)
        junk += static_cast<char>(b);
    EXPECT_NE(say(junk + junk + "\n"), "");
    EXPECT_EQ(say("f\n"), "27405000\n");
    // Goodbye: the answer, then nothing more.
    EXPECT_FALSE(rig.closing());
    EXPECT_EQ(say("q\nf\n"), "RPRT 0\n");
    EXPECT_TRUE(rig.closing());
    EXPECT_EQ(say("f\n"), "");
}

TEST_F(RigConnectionTest, WithALoginSetOnlyTheOpeningCommandsComeBeforeIt) {
    const std::string key = remote::rigkey::keyOf("secret");
    remote::RigConnection locked(desk, *remote::rigkey::store(key));
    const auto sayLocked = [&](std::string_view bytes) { return converse(locked, bytes); };
    const auto writes = board.dataWrites();
    // What rigctld answers before a login: -19 for all but the opening commands and the login itself.
    EXPECT_EQ(sayLocked("f\nF 27255000\nv\n+\\get_freq\n"),
              "RPRT -19\nRPRT -19\nRPRT -19\nget_freq:\nRPRT -19\n");
    EXPECT_EQ(sayLocked("\\chk_vfo\n"), "0\n");
    EXPECT_TRUE(sayLocked("\\dump_state\n").ends_with("done\n"));
    EXPECT_EQ(sayLocked("\\password wrong\n"), "RPRT -1\n");
    EXPECT_EQ(locked.takeNote(), "wrong password (1 of 5)");
    EXPECT_EQ(locked.takeNote(), "");
    EXPECT_EQ(sayLocked("\\password " + remote::rigkey::keyOf("Secret") + "\n\\password\n"),
              "RPRT -1\nRPRT -1\n");
    EXPECT_EQ(sayLocked("+\\password " + key + "\nf\n"), "password: " + key + "\nRPRT 0\n27405000\n");
    EXPECT_EQ(sayLocked("F 27255000\n"), "RPRT 0\n");
    EXPECT_EQ(board.dataWrites(), writes + 1) << "nothing acted before the login";

    // Five wrong tries close the connection: the sixth finds it closed.
    remote::RigConnection guessed(desk, *remote::rigkey::store(key));
    std::string out;
    for (int i = 1; i <= remote::RigConnection::kMaxFailures; ++i) {
        EXPECT_FALSE(guessed.closing());
        guessed.feed("\\password " + std::to_string(i) + "\n", out);
    }
    EXPECT_TRUE(guessed.closing());
    EXPECT_EQ(guessed.takeNote(), "wrong password (5 of 5): closed");
    out.clear();
    guessed.feed("\\password " + key + "\n", out);
    EXPECT_EQ(out, "");
}

TEST_F(RigConnectionTest, ASilentOrSlowClientExpires) {
    const std::string stored = *remote::rigkey::store(remote::rigkey::keyOf("secret"));
    struct Case {
        const char* what;
        std::string key;
        std::vector<std::pair<std::int64_t, std::string>> bytes; // at these times
        std::int64_t quietUntil;                                 // still open here
        std::int64_t closedAt;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"idle", "", {{0, "f\n"}, {30'000, "f\n"}}, 89'999, 90'000, "nothing sent for 60 s"},
        {"one byte a second",
         "",
         {{0, "\\"}, {1'000, "g"}, {2'000, "e"}},
         9'999,
         10'000,
         "no complete line for 10 s"},
        {"a line finished in time",
         "",
         {{0, "\\get"}, {9'000, "_freq\nf"}},
         18'999,
         19'000,
         "no complete line for 10 s"},
        {"no login",
         stored,
         {{0, "\\chk_vfo\n"}, {20'000, "\\dump_state\n"}},
         29'999,
         30'000,
         "no login within 30 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remote::RigConnection client(desk, c.key, 0);
        std::string out;
        for (const auto& [at, bytes] : c.bytes) {
            std::string_view rest = bytes;
            while (!rest.empty())
                rest.remove_prefix(client.feed(rest, out, at));
        }
        EXPECT_EQ(client.expired(c.quietUntil), "");
        EXPECT_EQ(client.expired(c.closedAt), c.why);
    }
    remote::RigConnection waiting(desk, "", 0);
    std::string out;
    waiting.feed("F 27255000\nf\n", out, 0);
    ASSERT_TRUE(waiting.waiting());
    EXPECT_EQ(waiting.expired(100'000), "") << "a client that waits for the tick is not the silent one";
}

} // namespace
} // namespace qlm::test
