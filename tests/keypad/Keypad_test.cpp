/*
 * Drives the keypad through a fixture that opens a four-record table, loads bank slots 0, 5 and 99
 * and tunes 27.405. Each test then checks prompts, beeps, panel fields and the bank section
 * written to the settings file. Input goes in two ways: either directly into TextBuilder1 with
 * KeyPadCAPTION naming the mode and then enter(), or through the keypad's own digit and mode keys.
 */
#include "keypad/Keypad.h"
#include "support/ControllerFixture.h"

namespace qlm::test {
namespace {

class KeypadTest : public ControllerFixture {
protected:
    void SetUp() override {
        openTable({{45, "27.255", ""}, {30, "27.405", ""}, {44, "27.235", ""}, {55, "27.185", ""}});
        loadBank({{0, "27.255"}, {5, "27.235"}, {99, "27.185"}});
        typeFrequency("27.405");
        // Clears what setup recorded, so the prompt and beep counts in each test start from zero.
        prompter.forget();
    }
    void press(const std::string& keys) {
        for (char k : keys)
            c.keypad.digit(k);
    }
    // Sets caption and entry directly rather than through the mode keys, so a mode string the
    // keypad does not offer, such as "store chnl", can be tried.
    void enter(std::string_view mode, const std::string& entry) {
        c.panel.KeyPadCAPTION.set(std::string(mode));
        c.panel.TextBuilder1.set(entry);
        c.keypad.enter();
    }
};

// Rejections and their aftermath: the message, whether both fields stay, and the beeps.
TEST_F(KeypadTest, EnterRefusesWhatItCannotDo) {
    // Five hundred nines, far past any slot number, which STORE refuses as out of range.
    static const std::string kLong(500, '9');
    struct Case {
        std::string_view mode;
        const char* entry;
        const char* message;
        bool fieldsStay;
        int beeps;
    };
    const Case cases[] = {
        {"", "12", "DATA FIELD EMPTY", false, 0},
        {Keypad::kRecall, "100", "100 Is not a valid Channel", true, 0},
        {Keypad::kRecall, "-1", "Keypad value must be in range of 1-100 for BANK Recall function", false, 1},
        {Keypad::kInsert, "100", "100 Is not a valid Channel", true, 0},
        {Keypad::kInsert, "130", "Keypad data out of range", false, 1},
        {Keypad::kStore, "100", "100 Is not a valid Channel. You must use 0-99 for Channel Number.", true, 0},
        {Keypad::kStore, "101", "Keypad data out of range", false, 1},
        {Keypad::kStore, " 10", " 10 Is not a valid Channel. You must use 0-99 for Channel Number.", true, 0},
        {Keypad::kDelete, "-5", "No Frequency Exists in Channel", true, 0},
        {Keypad::kDelete, "123", "123 Is not a valid Channel", true, 0},
        {Keypad::kBank, "01", "INVALID ENTRY. Must be 1-9 for bank entry.", false, 0},
        {Keypad::kBank, "1.", "INVALID ENTRY. Must be 1-9 for bank entry.", false, 0},
        {"store chnl", "5", "INVALID OPERATION", false, 1},
        {Keypad::kStore, kLong.c_str(), "Keypad data out of range", false, 1},
    };
    for (const Case& k : cases) {
        // Each case starts with no prompts or beeps, so the counts belong to it alone.
        prompter.forget();
        const std::string entry = k.entry;
        enter(k.mode, entry);
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{k.message})
            << k.mode << " / " << entry.substr(0, 8);
        // A refusal either leaves entry and mode in place for correction or clears both; the
        // case's fieldsStay says which.
        EXPECT_EQ(c.panel.TextBuilder1.get(), k.fieldsStay ? entry : "") << k.mode << " / " << k.entry;
        EXPECT_EQ(c.panel.KeyPadCAPTION.get(), k.fieldsStay ? std::string(k.mode) : "") << k.mode;
        EXPECT_EQ(prompter.beeps, k.beeps) << k.mode << " / " << k.entry;
    }
    // Nothing rejected reached the file.
    EXPECT_EQ(bankKey("BANK 1", 5), "27.235");
    EXPECT_EQ(bankKey("BANK 1", 1), "<none>");
}

TEST_F(KeypadTest, AnEmptyEntryInAnEditModeDoesNothingAtAll) {
    for (auto mode : {Keypad::kInsert, Keypad::kStore, Keypad::kDelete}) {
        enter(mode, "");
        EXPECT_TRUE(prompter.shown.empty());
        EXPECT_EQ(prompter.beeps, 0);
        // The mode stays set, so a slot can still be typed.
        EXPECT_EQ(c.panel.KeyPadCAPTION.get(), mode);
    }
}

TEST_F(KeypadTest, StoreInsertAndDeleteRewriteTheBankSection) {
    // STORE "5." and "05" both mean slot 5; ".5" means slot 0.
    enter(Keypad::kStore, "5.");
    EXPECT_EQ(bankKey("BANK 1", 5), "27.405");
    // A successful STORE beeps twice; INSERT below does too, DELETE once.
    EXPECT_EQ(prompter.beeps, 2);
    typeFrequency("27.185");
    enter(Keypad::kStore, ".5");
    EXPECT_EQ(bankKey("BANK 1", 0), "27.185");
    // A store selects the slot in the list, shows its number and frequency, and leaves keypad
    // mode.
    EXPECT_EQ(c.panel.Combo1.selected(), 0);
    EXPECT_EQ(c.panel.GroupChannel.get(), "0");
    EXPECT_EQ(c.panel.Text1.get(), "27.185");
    EXPECT_EQ(c.panel.KeyPadCAPTION.get(), "");

    prompter.forget();
    typeFrequency("27.255");
    enter(Keypad::kInsert, " 7"); // a blank counts as a character, and " 7" is slot 7
    EXPECT_EQ(prompter.beeps, 2);
    EXPECT_EQ(bankKey("BANK 1", 7), "27.255");
    EXPECT_EQ(bankKey("BANK 1", 100), "27.185"); // the former slot 99, under a key no load reads
    // Slot 98 was empty, so shifting every slot from 7 up by one leaves slot 99 empty as well.
    EXPECT_EQ(c.state.BankFreq[99], "");

    prompter.forget();
    enter(Keypad::kDelete, "5");
    EXPECT_EQ(prompter.beeps, 1);
    // DELETE 5 shifts later slots down one: the empty old slot 6 lands in 5, and the 27.255
    // inserted at 7 moves to 6.
    EXPECT_EQ(bankKey("BANK 1", 5), "");
    EXPECT_EQ(bankKey("BANK 1", 6), "27.255");
    // After the delete the section has no key 99 or 100 at all.
    EXPECT_EQ(bankKey("BANK 1", 99), "<none>");
    EXPECT_EQ(bankKey("BANK 1", 100), "<none>");
    EXPECT_EQ(c.panel.Combo1.selected(), 5);
}

TEST_F(KeypadTest, DeletingSlot99LeavesItEmptyAndSelected) {
    enter(Keypad::kDelete, "99");
    // Deleting the last slot keeps the list at 100 entries with an empty one at the end, and the
    // selection stays on it.
    EXPECT_EQ(c.panel.Combo1.count(), 100);
    EXPECT_EQ(c.panel.Combo1.selected(), 99);
    EXPECT_EQ(c.state.BankFreq[99], "");
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Invalid Frequency or Channel has no Data"});
}

TEST_F(KeypadTest, EntriesAndModes) {
    press("27.405");
    EXPECT_EQ(c.panel.TextBuilder1.get(), "27.405");
    // In RX mode enter hands the typed frequency to c.requests and beeps once.
    c.keypad.rx();
    c.keypad.enter();
    EXPECT_EQ(c.requests.entry(), "27.405");
    EXPECT_EQ(prompter.beeps, 1);

    // The entry is empty again after the RX enter, so the TX field gets just these two digits.
    press("19");
    c.keypad.tx();
    c.keypad.enter();
    EXPECT_EQ(c.panel.TX.get(), "19");

    // INSERT and DELETE take the slot number only when their mode begins.
    c.panel.GroupChannel.set("42");
    c.keypad.insert();
    EXPECT_EQ(c.panel.TextBuilder1.get(), "42");
    c.keypad.clear();
    // Pressing INSERT again while already in INSERT mode does not refill the cleared entry.
    c.keypad.insert();
    EXPECT_EQ(c.panel.TextBuilder1.get(), "");
    c.keypad.store();
    // import fills the entry with what the current mode works on: the slot number for STORE, the
    // tuned frequency for RECALL.
    c.keypad.import();
    EXPECT_EQ(c.panel.TextBuilder1.get(), "42");
    c.keypad.recall();
    c.keypad.import();
    EXPECT_EQ(c.panel.TextBuilder1.get(), c.panel.Text1.get());
    c.keypad.cancel();
    EXPECT_EQ(c.panel.KeyPadCAPTION.get(), "");

    // RECALL with an empty entry recalls slot 0; BANK loads another section and tunes its slot 0.
    enter(Keypad::kRecall, "");
    EXPECT_EQ(c.panel.Text1.get(), "27.255");
    // Writes slot 0 of another section straight into the settings file, so the BANK switch has
    // something to tune.
    settings.WriteSetting("BANK 3", "0", "27.185");
    enter(Keypad::kBank, "3");
    EXPECT_EQ(c.state.BankName, "BANK 3");
    EXPECT_EQ(c.panel.Text1.get(), "27.185");
}

} // namespace
} // namespace qlm::test
