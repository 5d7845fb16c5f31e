/*
 * Runs the front-panel keypad. Digit keys append to TextBuilder1, mode keys set KeyPadCAPTION, and
 * enter() dispatches on that caption to tune, set TX, or recall, insert, store or delete a channel
 * in Combo1, or switch banks. A bank edit is saved through comboGROUPsave(), reloaded through
 * comboGROUP(), and its slot is selected again. A Stop outcome keeps the typed entry and skips the
 * beep; Finish clears both fields and beeps.
 */
#include "keypad/Keypad.h"

#include "core/ControllerState.h"
#include "core/CycleRequests.h"
#include "core/FrontPanel.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "memory/BankStore.h"

#include <string>

namespace qlm {

void Keypad::digit(char d) { panel_.TextBuilder1.set(panel_.TextBuilder1.get() + d); }
void Keypad::clear() { panel_.TextBuilder1.set(""); }
void Keypad::cancel() { clearFields(); }
void Keypad::rx() { panel_.KeyPadCAPTION.set(kRx); }
void Keypad::tx() { panel_.KeyPadCAPTION.set(kTx); }
void Keypad::recall() { panel_.KeyPadCAPTION.set(kRecall); }
void Keypad::store() { panel_.KeyPadCAPTION.set(kStore); }
void Keypad::bank() { panel_.KeyPadCAPTION.set(kBank); }

// Pressing INSERT again keeps what was typed; only the first press loads the current group
// channel.
void Keypad::insert() {
    if (panel_.KeyPadCAPTION.get() == kInsert)
        return;
    panel_.KeyPadCAPTION.set(kInsert);
    panel_.TextBuilder1.set(panel_.GroupChannel.get());
}

void Keypad::remove() {
    if (panel_.KeyPadCAPTION.get() == kDelete)
        return;
    panel_.KeyPadCAPTION.set(kDelete);
    panel_.TextBuilder1.set(panel_.GroupChannel.get());
}

void Keypad::import() {
    // In STORE mode the entry starts from the group channel, otherwise from Text1.
    panel_.TextBuilder1.set(panel_.KeyPadCAPTION.get() == kStore ? panel_.GroupChannel.get()
                                                                 : panel_.Text1.get());
}

void Keypad::clearFields() {
    panel_.KeyPadCAPTION.set("");
    panel_.TextBuilder1.set("");
}

void Keypad::enter() {
    const std::string mode = panel_.KeyPadCAPTION.get();
    if (mode.empty()) {
        prompter_.message("DATA FIELD EMPTY");
        panel_.TextBuilder1.set("");
        return;
    }
    const double value = numericValue(panel_.TextBuilder1.get());
    // A value too large for any slot can only fail the range tests; -1 keeps it out of every bank.
    const int slot = roundToInt16(value).value_or(-1);

    Outcome outcome = Outcome::Finish;
    if (mode == kRx) {
        // The text goes on as typed; the outcome stays Finish, so the fields clear and the keypad
        // beeps.
        requests_.tuneEntry(panel_.TextBuilder1.get());
    } else if (mode == kTx) {
        panel_.TX.set(panel_.TextBuilder1.get());
        clearFields();
    } else if (mode == kRecall) {
        outcome = enterRecall(value, slot);
    } else if (mode == kInsert) {
        outcome = enterInsert(value, slot);
    } else if (mode == kStore) {
        outcome = enterStore(value, slot);
    } else if (mode == kDelete) {
        outcome = enterDelete(slot);
    } else if (mode == kBank) {
        outcome = enterBank();
    } else {
        // An unknown caption still finishes, clearing the fields and beeping after the message.
        prompter_.message("INVALID OPERATION");
    }
    if (outcome == Outcome::Stop)
        return;
    clearFields();
    prompter_.beep();
}

Keypad::Outcome Keypad::enterRecall(double value, int slot) {
    const std::string& entry = panel_.TextBuilder1.get();
    // An entry over two characters stops and stays on the panel for correction.
    if (characterCount(entry) > 2) {
        prompter_.message(entry + " Is not a valid Channel");
        return Outcome::Stop;
    }
    // A value strictly between -1 and 101 selects the slot it rounds to; a value outside that
    // range shows the message, then Finish clears the fields.
    if (value > -1 && value < 101) {
        panel_.Combo1.select(slot);
        clearFields();
    } else {
        prompter_.message("Keypad value must be in range of 1-100 for BANK Recall function");
    }
    return Outcome::Finish;
}

Keypad::Outcome Keypad::enterInsert(double value, int slot) {
    // INSERT accepts values below 129 and puts Text1 at the slot.
    return enterSlotEdit(
        value, 129, " Is not a valid Channel", [&] { panel_.Combo1.insert(slot, panel_.Text1.get()); }, slot);
}

Keypad::Outcome Keypad::enterStore(double value, int slot) {
    return enterSlotEdit(
        value, 101, " Is not a valid Channel. You must use 0-99 for Channel Number.",
        [&] {
            // Removing and then inserting replaces what the slot held with Text1.
            panel_.Combo1.remove(slot);
            panel_.Combo1.insert(slot, panel_.Text1.get());
        },
        slot);
}

Keypad::Outcome Keypad::enterSlotEdit(double value, double below, const char* tooLong,
                                      const std::function<void()>& edit, int slot) {
    // INSERT and STORE test the range before the length; only their bounds and messages differ.
    const std::string entry = panel_.TextBuilder1.get();
    // With STORE, "150" fails here at 101 and finishes; "5" passes on to the length test.
    if (!(value > -1 && value < below)) {
        prompter_.message("Keypad data out of range");
        return Outcome::Finish;
    }
    if (characterCount(entry) > 2) {
        prompter_.message(entry + tooLong);
        return Outcome::Stop;
    }
    // An empty entry stops without changing anything.
    if (entry.empty())
        return Outcome::Stop;
    edit();
    // enter() beeps again after this Finish, so a stored edit sounds twice.
    prompter_.beep();
    saveAndShow(slot);
    return Outcome::Finish;
}

Keypad::Outcome Keypad::enterDelete(int slot) {
    const std::string entry = panel_.TextBuilder1.get();
    if (characterCount(entry) > 2) {
        prompter_.message(entry + " Is not a valid Channel");
        return Outcome::Stop;
    }
    if (entry.empty())
        return Outcome::Stop;
    // The -1 given to a value too large for any slot fails here too.
    if (slot < 0 || slot >= panel_.Combo1.count()) {
        prompter_.message("No Frequency Exists in Channel");
        return Outcome::Stop;
    }
    // Selected before removal, then saved and reselected at the same index.
    panel_.Combo1.select(slot);
    panel_.Combo1.remove(slot);
    saveAndShow(slot);
    return Outcome::Finish;
}

Keypad::Outcome Keypad::enterBank() {
    const std::string& entry = panel_.TextBuilder1.get();
    // Exactly one digit from 1 to 9: "10" or "0" is refused.
    if (entry.size() == 1 && entry[0] >= '1' && entry[0] <= '9') {
        state_.BankName = "BANK " + entry;
        // comboGROUP() reloads Combo1 for the new BankName, and the first entry is then selected.
        bank_.comboGROUP();
        panel_.Combo1.select(0);
        return Outcome::Finish;
    }
    prompter_.message("INVALID ENTRY. Must be 1-9 for bank entry.");
    // Cleared here because Stop skips the clearing in enter().
    clearFields();
    return Outcome::Stop;
}

void Keypad::saveAndShow(int slot) {
    // Saving before reloading makes Combo1 show what was actually saved; the slot is selected
    // after the fields clear.
    bank_.comboGROUPsave();
    bank_.comboGROUP();
    clearFields();
    panel_.Combo1.select(slot);
}

} // namespace qlm
