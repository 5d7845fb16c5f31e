/*
 * Gathers the program's behaviour behind one object that holds only a reference to
 * ControllerParts, which must outlive it. Each operator command, window query and lifecycle step
 * is passed to the one part that handles it, and each panel's enum is switched onto that part's
 * methods. The operations for remote control check first: the tag must be held by the table, the
 * slot must be in range and not empty, and the bank must be 1 to 9. They return false before
 * anything reaches the board. Their tunes run inside a WithoutHold scope, so the tuner does not
 * hold the thread for the scan time.
 */
#include "shell/Controller.h"

#include "core/PlainText.h"
#include "shell/ControllerParts.h"

#include <algorithm>

namespace qlm {

namespace {

// Remote control's tunes, for as long as it lives, do not hold the thread for the scan time.
class WithoutHold {
public:
    // The destructor always switches the hold back on rather than restoring an earlier setting,
    // and it does so on every exit from the scope, early return or exception.
    explicit WithoutHold(Tuner& tuner) : tuner_(tuner) { tuner_.holdScanTime(false); }
    ~WithoutHold() { tuner_.holdScanTime(true); }
    // Without copies only one destructor exists to switch the hold back on.
    WithoutHold(const WithoutHold&) = delete;
    WithoutHold& operator=(const WithoutHold&) = delete;

private:
    Tuner& tuner_;
};

} // namespace

Controller::Controller(ControllerParts& parts) : p_(parts) {}

FrontPanel& Controller::panel() { return p_.panel; }
const FrontPanel& Controller::panel() const { return p_.panel; }
const ControllerState& Controller::state() const { return p_.state; }
const FreqTable& Controller::table() const { return p_.table; }
const ViewState& Controller::view() const { return p_.view; }
std::int16_t Controller::tunedCode() const { return p_.port.lastCode(); }

// Every enumerator has its case; a value outside the enum does nothing.
void Controller::press(Button button) {
    switch (button) {
    case Button::TuneDown:
        return p_.entry.tuneDown();
    case Button::TuneUp:
        return p_.entry.tuneUp();
    case Button::Scan:
        return p_.scanner.scanButton();
    case Button::Seek:
        return p_.scanner.seekButton();
    case Button::Lock:
        return p_.scanner.lockButton();
    case Button::Unlock:
        return p_.scanner.unlockButton();
    case Button::Memo:
        return p_.presets.memo();
    case Button::MemoScan:
        return p_.scanner.memoScanButton();
    case Button::Transmit:
        return p_.split.transmitButton();
    case Button::FrequencyEnter:
        return p_.entry.RXfreq();
    case Button::ChannelEnter:
        return p_.entry.CBchannel();
    }
}

// The number goes through unchanged; 10 is the priority preset.
void Controller::pressPreset(int number) { p_.presets.press(number); }

void Controller::press(Key key) {
    Keypad& k = p_.keypad;
    switch (key) {
    case Key::Clear:
        return k.clear();
    case Key::Cancel:
        return k.cancel();
    case Key::Rx:
        return k.rx();
    case Key::Tx:
        return k.tx();
    case Key::Recall:
        return k.recall();
    case Key::Store:
        return k.store();
    case Key::Bank:
        return k.bank();
    case Key::Insert:
        return k.insert();
    case Key::Delete:
        return k.remove();
    case Key::Import:
        return k.import();
    case Key::Enter:
        return k.enter();
    }
}

void Controller::typeDigit(char digit) { p_.keypad.digit(digit); }

void Controller::press(RecordButton button) {
    DatabasePanel& d = p_.databasePanel;
    switch (button) {
    case RecordButton::First:
        return d.first();
    case RecordButton::Previous:
        return d.previous();
    case RecordButton::Next:
        return d.next();
    case RecordButton::Last:
        return d.last();
    case RecordButton::Delete:
        return d.remove();
    case RecordButton::Add:
        return d.add();
    case RecordButton::Connect:
        return d.connect();
    case RecordButton::Load:
        return d.load();
    }
}

void Controller::editRecord(RecordBox box, std::string text) {
    switch (box) {
    case RecordBox::Code:
        return p_.table.editASCII(std::move(text));
    case RecordBox::Frequency:
        return p_.table.editFREQ(std::move(text));
    case RecordBox::Id:
        return p_.table.editCHNL(std::move(text));
    }
}

void Controller::editLockOut(bool locked) { p_.table.editLockOut(locked); }

void Controller::portSettingsOk() { p_.portSettings.ok(); }
void Controller::portLabelClicked() { p_.portSettings.portLabelClicked(); }

bool Controller::chooseView(View view) {
    switch (view) {
    case View::Minimum:
        return p_.view.Minimum();
    case View::Keypad:
        return p_.view.Keypad();
    case View::DataBase:
        return p_.view.DataBaseControl();
    case View::Split:
        return p_.view.RxTxSplit();
    }
    return false;
}

void Controller::load() { p_.startup.load(); }
bool Controller::tick() { return p_.cycle.tick(); }
bool Controller::confirmExit() { return p_.startup.confirmExit(); }
void Controller::unload() { p_.startup.unload(); }
void Controller::endWithoutSaving() { p_.programEnd.request(); }
bool Controller::ending() const { return p_.programEnd.requested(); }

// Text1 still reading "QLM" is the start-up marker, left there until the first tick opens the
// database.
bool Controller::settling() const { return p_.panel.Text1.get() == "QLM" || p_.database.choosing(); }

SettingsFile& Controller::settings() { return p_.settings; }
Prompter& Controller::prompter() { return p_.prompter; }

std::string Controller::databaseFile() const { return p_.panel.CD1FileName.get(); }

void Controller::closeTable() { p_.table.close(); }

void Controller::reopenTable() { p_.database.LoadDataBase(); }

void Controller::reloadBank(std::string_view section) {
    // Section names match as the settings file matches them: letter case and blanks around do not count.
    const auto key = [](std::string_view name) { return text::lowered(text::trimmed(name)); };
    // Both names are lowered and trimmed before comparing, so reloading " bank 3 " matches a
    // loaded "BANK 3".
    if (key(p_.state.BankName) != key(section))
        return;
    // The list shows the new slots with the same one selected; the radio stays where it is, and so does
    // the display that shows it.
    FrontPanel& panel = p_.panel;
    // The selection, frequency display and slot label are saved first because comboGROUP refills
    // the list and may overwrite them.
    const int selected = panel.Combo1.selected();
    const std::string frequency = panel.Text1.get();
    const std::string slot = panel.GroupChannel.get();
    p_.bank.comboGROUP();
    // selectWithoutTuning sends nothing to the board. A selection of -1 (none) becomes slot 0.
    p_.bank.selectWithoutTuning(selected < 0 ? 0 : selected);
    panel.Text1.set(frequency);
    panel.GroupChannel.set(slot);
}

const std::string& Controller::tunedTag() const { return p_.tuner.tunedTag(); }

bool Controller::tuneTag(const std::string& tag) {
    // The tag is checked before Text1 is touched, so a refused tag leaves the display as it was.
    if (!p_.table.holdsTag(tag))
        return false;
    const WithoutHold quick(p_.tuner);
    p_.panel.Text1.set(tag);
    // RXfreq reads Text1 as Enter in the field would, so the tag must be set first.
    p_.entry.RXfreq();
    return true;
}

int Controller::bankSlot() const { return p_.panel.Combo1.selected(); }

ScanMode Controller::scanMode() const { return p_.scanner.mode(); }

bool Controller::pickBankSlot(int slot) {
    FrontPanel& panel = p_.panel;
    // After this check the slot is not negative, so the cast below keeps its value.
    if (slot < 0 || slot >= panel.Combo1.count())
        return false;
    const std::string& tag = panel.Combo1.entries()[static_cast<std::size_t>(slot)];
    if (tag.empty() || !p_.table.holdsTag(tag))
        return false;
    const WithoutHold quick(p_.tuner);
    // Selecting through the combo tunes the slot, as the operator's pick in the bank list does.
    panel.Combo1.select(slot);
    return true;
}

bool Controller::stepTuning(bool up) {
    // check1 means bank mode, which steps through the bank's slots. Stepping is refused when every
    // slot is empty, and in table mode when the table has no records.
    if (p_.panel.check1.checked()) {
        const auto& slots = p_.state.BankFreq;
        if (std::all_of(slots.begin(), slots.end(), [](const std::string& tag) { return tag.empty(); }))
            return false;
    } else if (p_.table.recordCount() == 0) {
        return false;
    }
    const WithoutHold quick(p_.tuner);
    press(up ? Button::TuneUp : Button::TuneDown);
    return true;
}

bool Controller::startScanning(Button button) {
    const ScanMode wanted = button == Button::Scan       ? ScanMode::Scan
                            : button == Button::Seek     ? ScanMode::Seek
                            : button == Button::MemoScan ? ScanMode::MemoScan
                                                         : ScanMode::None;
    if (wanted == ScanMode::None)
        return false;
    // The scan buttons toggle, so pressing one whose mode is already on would switch it off; the
    // press happens only when the mode differs.
    if (p_.scanner.mode() != wanted) {
        const WithoutHold quick(p_.tuner);
        press(button);
    }
    return true;
}

void Controller::stopScanning() {
    // Pressing the button of the running mode toggles that mode off; with no mode running nothing
    // is pressed.
    switch (p_.scanner.mode()) {
    case ScanMode::Scan:
        press(Button::Scan);
        break;
    case ScanMode::Seek:
        press(Button::Seek);
        break;
    case ScanMode::MemoScan:
        press(Button::MemoScan);
        break;
    case ScanMode::None:
        break;
    }
}

bool Controller::chooseBank(int bank) {
    if (bank < 1 || bank > 9)
        return false;
    // For bank 3 this is "BANK 3", the section that comboGROUP then loads into the list.
    p_.state.BankName = "BANK " + std::to_string(bank);
    p_.bank.comboGROUP();
    // The keypad picks the first slot, which tunes it; an empty one would only bring a message box.
    const std::string& first = p_.panel.Combo1.count() > 0 ? p_.panel.Combo1.entries().front() : std::string();
    const WithoutHold quick(p_.tuner);
    // Only a first slot that a record holds is selected through the combo, which tunes it.
    // Otherwise slot 0 is shown without tuning, so no message box appears.
    if (!first.empty() && p_.table.holdsTag(first))
        p_.panel.Combo1.select(0);
    else
        p_.bank.selectWithoutTuning(0);
    return true;
}

void Controller::setSplit(bool on) { p_.panel.OPTIONsplit2.set(on); }

bool Controller::setTxTag(const std::string& tag) {
    if (!p_.table.holdsTag(tag))
        return false;
    // Only the TX field is set; nothing is sent to the board here.
    p_.panel.TX.set(tag);
    return true;
}

std::int16_t Controller::boardStatus() const { return p_.port.lastStatus(); }

// The cycle keeps the pointer; nullptr stops the hand-over.
void Controller::watchStatus(StatusWatcher* watcher) { p_.cycle.watch(watcher); }

} // namespace qlm
