/*
 * Drives the startup part of ControllerParts through load, unload and confirmExit against the
 * fixture's fake port, settings file, prompter and clock. Each test seeds settings and scripted
 * prompter answers or file-dialog results, then runs load and checks panel fields, controller
 * state, codes written to the port and messages shown. Shutdown is checked by reading the settings
 * file back, both through the settings API and as raw text.
 */
#include "support/ControllerFixture.h"

#include <fstream>
#include <sstream>

namespace qlm::test {
namespace {

// SetUp gives every test a three-record database, with codes 74, 14 and 30, and a default
// ControllerState.
class StartupTest : public ControllerFixture {
protected:
    std::string database;

    void SetUp() override {
        database = dir.file("freq.mdb").string();
        makeDatabase(database, {{74, "26.965", "CB CH 1"}, {14, "27.565", ""}, {30, "27.405", "CB CH 40"}});
        c.state = ControllerState{};
    }
    // Reads the settings file as raw text, so key order inside a section can be checked.
    std::string fileText() {
        std::ifstream in(settings.path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// With no settings file the defaults are LPT1 at 888, TX 27.405, scan 50 and BANK 1. The database
// path comes from the scripted file dialog, after the OkCancel welcome. Code 0 goes out to the
// port.
TEST_F(StartupTest, WithNoSettingsFileEverythingIsDefaultAndADatabaseIsAskedFor) {
    prompter.files = {database};
    c.startup.load();
    EXPECT_EQ(c.state.PortBase, 888);
    EXPECT_EQ(c.state.PortName, "LPT1");
    EXPECT_TRUE(c.panel.Option1.get());
    EXPECT_EQ(c.panel.TX.get(), "27.405");
    EXPECT_EQ(c.panel.HScroll1.get(), 50);
    EXPECT_EQ(c.state.BankName, "BANK 1");
    EXPECT_EQ(c.panel.Text10.get(), "BANK 1");
    EXPECT_EQ(c.panel.CD1FileName.get(), database);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].text.substr(0, 17), "Welcome to QLM4! ");
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::OkCancel);
    // Slot 0 of the empty bank goes to RXfreq, which says so, before the window shows.
    EXPECT_EQ(prompter.shown.back().text, "Invalid Frequency or Channel has no Data");
    EXPECT_EQ(c.panel.Text1.get(), "QLM");
    EXPECT_EQ(c.panel.Text2.get(), "4.0");
    EXPECT_EQ(c.panel.Text3.get(), "DX");
    EXPECT_EQ(port.codesWritten().back(), 0);
    EXPECT_FALSE(c.programEnd.requested());
}

// Cancel on the welcome closes before any settings file or port write exists.
TEST_F(StartupTest, CancelOnTheWelcomeEndsTheProgramAndWritesNothing) {
    prompter.answers = {Answer::Cancel};
    c.startup.load();
    EXPECT_EQ(prompter.texts().back(), "By your request, QLM will now close");
    EXPECT_TRUE(c.programEnd.requested());
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
    EXPECT_TRUE(port.codesWritten().empty());
}

// The dialog returns the junk file first, then nothing, as if closed. Four Ok answers cover the
// welcome, the two failure messages and the quit offer.
TEST_F(StartupTest, QuittingFromTheFileDialogAfterAFailedFileEndsTheProgramAndWritesNothing) {
    const std::string junk = dir.write("junk.mdb", "not a database").string();
    prompter.files = {junk, std::nullopt};
    prompter.answers = {Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok}; // welcome, two messages, quit
    c.startup.load();
    EXPECT_EQ(prompter.texts().back(), Database::quitOffer(junk));
    EXPECT_TRUE(c.programEnd.requested());
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
    EXPECT_TRUE(port.codesWritten().empty());
}

// Only the exact text "True" or "False" picks the port. Lowercase "true" and an empty value fall
// back to LPT1 at 888 and show the message.
TEST_F(StartupTest, ThePortSetting) {
    struct Case {
        const char* value;
        const char* name;
        int base;
        bool message;
    };
    for (const Case& k : {Case{"True", "LPT1", 888, false}, Case{"False", "LPT2", 632, false},
                          Case{"true", "LPT1", 888, true}, Case{"", "LPT1", 888, true}}) {
        settings.WriteSetting("CONFIG", "LPT_PORT", k.value);
        settings.WriteSetting("CONFIG", "MDB Filename", database);
        // Clears the prompter's history so shown[0] belongs to this load.
        prompter.forget();
        c.startup.load();
        EXPECT_EQ(c.state.PortName, k.name) << k.value;
        EXPECT_EQ(c.state.PortBase, k.base) << k.value;
        EXPECT_EQ(c.panel.Option1.get(), k.base == 888) << k.value;
        const bool shown =
            !prompter.shown.empty() &&
            prompter.shown[0].text == "Can't find 'QLM4.INI', Will use default port on LPT1." &&
            prompter.shown[0].title == "QLM message";
        EXPECT_EQ(shown, k.message) << k.value;
    }
}

// Load writes 0 and then the LAST_FREQ code 14. The first tick writes 14 again and shows that
// record's frequency, 27.565, not the bank slot's 27.405.
TEST_F(StartupTest, TheLastCodeGoesOutAtStartAndItsRecordAtTheFirstTick) {
    settings.WriteSetting("CONFIG", "MDB Filename", database);
    settings.WriteSetting("CONFIG", "LAST_FREQ", "14");
    settings.WriteSetting("BANK 1", "0", "27.405");
    c.startup.load();
    EXPECT_EQ(port.codesWritten(), (std::vector<int>{0, 14}));
    c.cycle.tick();
    EXPECT_EQ(port.codesWritten(), (std::vector<int>{0, 14, 14}));
    EXPECT_EQ(c.panel.Text1.get(), "27.565");
}

// Scan speed " 75" gives 75, while "0", "junk" and "99999" give 1, 1 and 1000. LAST_FREQ keeps the
// leading digits of "12abc" and keeps -5, but gives 0 for 70000 and for empty.
TEST_F(StartupTest, OddValuesInAnOldFileStillStart) {
    struct Case {
        const char* scanSpeed;
        int scanTime;
        const char* lastFreq;
        int curCode;
    };
    for (const Case& k : {Case{" 75", 75, "12abc", 12}, Case{"0", 1, "70000", 0}, Case{"junk", 1, "-5", -5},
                          Case{"99999", 1000, "", 0}}) {
        settings.WriteSetting("CONFIG", "SCAN_SPEED", k.scanSpeed);
        settings.WriteSetting("CONFIG", "LAST_FREQ", k.lastFreq);
        settings.WriteSetting("CONFIG", "MDB Filename", database);
        c.startup.load();
        EXPECT_EQ(c.panel.HScroll1.get(), k.scanTime) << k.scanSpeed;
        EXPECT_EQ(c.state.CurCode, k.curCode) << k.lastFreq;
    }
}

// Unload rewrites CONFIG with a fixed key set and order, dropping EXTRA, and leaves other sections
// such as PRESETS as they were.
TEST_F(StartupTest, ShutDownRewritesConfigWholeAndTheNextStartRestoresIt) {
    settings.WriteSetting("CONFIG", "MDB Filename", database);
    settings.WriteSetting("CONFIG", "EXTRA", "goes");
    settings.WriteSetting("PRESETS", "PRESET_1", "30");
    c.startup.load();
    c.cycle.tick();
    // The option is saved even though the dialog was never confirmed. The next start reads LPT2.
    c.panel.Option1.set(false); // chosen in the dialog, OK never pressed
    c.panel.HScroll1.set(120);
    c.keypad.bank();
    c.panel.TextBuilder1.set("3");
    c.keypad.enter();
    c.cycle.tick();
    ASSERT_TRUE(c.startup.unload());

    EXPECT_EQ(settings.ReadSetting("CONFIG", "EXTRA", "<none>", 20), "<none>");
    EXPECT_EQ(settings.ReadSetting("PRESETS", "PRESET_1", "", 20), "30");
    const std::string text = fileText();
    const auto config = text.find("[CONFIG]");
    ASSERT_NE(config, std::string::npos);
    std::vector<std::string> keys;
    std::istringstream lines(text.substr(config));
    std::string line;
    // Skips the [CONFIG] header. The loop stops at a blank line or the next section.
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.empty() && line[0] != '[')
        keys.push_back(line.substr(0, line.find('=')));
    // Trailing spaces before '=' are cut, so padding around the sign does not change the keys.
    for (auto& k : keys)
        k.erase(k.find_last_not_of(' ') + 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"LPT_PORT", "TX_FREQ", "SCAN_SPEED", "BANK_LOADED", "LAST_FREQ",
                                              "MDB Filename"}));

    // A fresh controller sharing the same fakes reads back what unload wrote.
    ControllerParts next{port, settings, prompter, clock};
    next.startup.load();
    EXPECT_EQ(next.state.PortName, "LPT2");
    EXPECT_EQ(next.panel.HScroll1.get(), 120);
    EXPECT_EQ(next.state.BankName, "BANK 3");
    EXPECT_EQ(next.state.CurCode, 74);
}

// Cancel returns false and writes no settings file. The following Ok returns true.
TEST_F(StartupTest, ExitAsksFirstAndCancelWritesNothing) {
    prompter.answers = {Answer::Cancel, Answer::Ok};
    EXPECT_FALSE(c.startup.confirmExit());
    EXPECT_FALSE(std::filesystem::exists(settings.path()));
    EXPECT_TRUE(c.startup.confirmExit());
    EXPECT_EQ(prompter.shown[0].text, "Are You Sure You Want to Quit QLM?");
    EXPECT_EQ(prompter.shown[0].title, "EXIT");
    EXPECT_EQ(prompter.shown[0].buttons, Buttons::OkCancel);
}

} // namespace
} // namespace qlm::test
