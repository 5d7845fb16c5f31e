/*
 * Runs the SCAN, SEEK and MEMO SCAN modes and the bank's lock marks. Each mode button switches the
 * other two off before turning its own mode on, and a second press turns it off. step() runs once
 * per tick with the polled status: a signal ends SEEK and holds a scan unless the bank slot is
 * locked out, MEMO SCAN walks presets 1 to 10, and Use PRIORITY puts preset 10 on every other
 * step.
 */
#include "cycle/Scanner.h"

#include "core/ControllerState.h"
#include "tuning/Entry.h"
#include "core/FrontPanel.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "tuning/Tuner.h"
#include "freqdb/FreqTable.h"
#include "memory/Presets.h"
#include "port/PortIo.h"

namespace qlm {

namespace {
constexpr const char* kLockoutMessage = "'Use BANK' must be selected to use Lockouts";
constexpr const char* kLockoutTitle = "QLM - Message";
constexpr int kPriorityPreset = 10;
} // namespace

Scanner::Scanner(ControllerState& state, FrontPanel& panel, FreqTable& table, Tuner& tuner, Entry& entry,
                 Presets& presets, Prompter& prompter)
    : state_(state), panel_(panel), table_(table), tuner_(tuner), entry_(entry), presets_(presets),
      prompter_(prompter) {
    // Wires the only handler Use LOCKOUTS may have; a second onClick would throw.
    panel_.check3.onClick([this] { onUseLockoutsClick(); });
}

void Scanner::scanButton() {
    if (mode_ == ScanMode::Scan) {
        scanOff();
        return;
    }
    seekOff();
    memoScanOff();
    mode_ = ScanMode::Scan;
    ClearPresetMarks();
    panel_.Command4.set("S&CAN ON");
}

void Scanner::seekButton() {
    if (mode_ == ScanMode::Seek) {
        seekOff();
        return;
    }
    scanOff();
    memoScanOff();
    mode_ = ScanMode::Seek;
    entry_.tuneUp();
    ClearPresetMarks();
    panel_.Command3.set("&SEEK ON");
}

void Scanner::memoScanButton() {
    if (mode_ == ScanMode::MemoScan) {
        mode_ = ScanMode::None;
        panel_.memoscan.set("MEMO SC&AN");
        ClearPresetMarks();
        return;
    }
    scanOff();
    seekOff();
    mode_ = ScanMode::MemoScan;
    panel_.memoscan.set("MEMO SC&AN ON");
}

void Scanner::allModesOff() {
    seekOff();
    memoScanOff();
    ClearPresetMarks();
    scanOff();
}

void Scanner::lockButton() { setLock("1"); }
void Scanner::unlockButton() { setLock("0"); }

void Scanner::setLock(const char* mark) {
    // The mark goes to the current bank slot only under Use BANK; BankLock holds "1" or "0" as
    // text, read later with numericValue.
    if (panel_.check1.checked())
        state_.BankLock[static_cast<std::size_t>(state_.BankChannel)] = mark;
    else
        prompter_.message(kLockoutMessage, Buttons::Ok, kLockoutTitle);
}

void Scanner::onUseLockoutsClick() {
    if (!panel_.check1.checked() && panel_.check3.checked())
        prompter_.message(kLockoutMessage, Buttons::Ok, kLockoutTitle);
}

void Scanner::seekOff() {
    if (mode_ == ScanMode::Seek)
        mode_ = ScanMode::None;
    panel_.Command3.set("&SEEK");
}

void Scanner::scanOff() {
    if (mode_ == ScanMode::Scan)
        mode_ = ScanMode::None;
    panel_.Command4.set("S&CAN");
}

// Switched off by another control: its caption then loses the access key.
void Scanner::memoScanOff() {
    if (mode_ == ScanMode::MemoScan)
        mode_ = ScanMode::None;
    panel_.memoscan.set("MEMO SCAN");
}

// An error ends SEEK only; SCAN and MEMO SCAN go on stepping after the message.
void Scanner::failed() {
    if (mode_ == ScanMode::Seek)
        seekOff();
    prompter_.message(" Error Detect");
}

void Scanner::step(std::int16_t status) {
    const bool signal = status == kStatusSignal;
    if (signal && mode_ == ScanMode::Seek)
        seekOff();

    // MEMO SCAN skips priority and lockouts: it advances one preset on each tick without a signal
    // and holds on a signal.
    if (mode_ == ScanMode::MemoScan) {
        if (!signal)
            memoScanStep();
        return;
    }

    if (signal) {
        // A signal holds the scan on its slot unless Use BANK and Use LOCKOUTS are both checked
        // and the slot's mark is non-zero; then the step goes on past it.
        const bool lockedOut =
            panel_.check1.checked() && panel_.check3.checked() &&
            numericValue(state_.BankLock[static_cast<std::size_t>(state_.BankChannel)]) != 0;
        if (!lockedOut)
            return;
    }

    if (panel_.check2.checked()) {
        // With priorityTurn_ at 1 this step saves CurCode and the table position, tunes preset 10
        // and sets the turn to 0; the next step restores CurCode and sets it back to 1.
        if (priorityTurn_ == 1) {
            priorityTurn_ = 0;
            savedCode_ = state_.CurCode;
            priorityReturn_ = table_.bookmark();
            if (!presets_.press(kPriorityPreset))
                failed();
            return;
        }
        state_.CurCode = savedCode_;
        priorityTurn_ = 1;
    }

    if (panel_.check1.checked())
        stepBank();
    else
        stepTable();
}

void Scanner::stepBank() {
    std::int16_t& slot = state_.BankChannel;
    // Slots run 0 to 128 and wrap: 128 steps to 0.
    slot = static_cast<std::int16_t>(slot + 1 > 128 ? 0 : slot + 1);
    entry_.tuneFilledBankSlot(true);
}

void Scanner::stepTable() {
    // The position saved before a priority tune is restored once, so the scan resumes from the
    // record it left.
    if (priorityReturn_) {
        table_.gotoBookmark(*priorityReturn_);
        priorityReturn_.reset();
    }
    if (table_.isOpen() && table_.recordCount() == 0) {
        // Nothing to scan: a message on every tick would lock the operator out, so the mode ends.
        allModesOff();
        prompter_.message("The frequency table has no records to scan.");
        return;
    }
    // From end-of-file the scan starts at the first record, and a MoveNext that reaches
    // end-of-file also wraps to the first, so the table scans in a loop.
    bool ok = table_.isEOF() ? table_.MoveFirst() : table_.MoveNext();
    if (!ok)
        failed();
    if (table_.isEOF() && !table_.MoveFirst())
        failed();
    if (!tuner_.SendCode())
        failed();
}

void Scanner::memoScanStep() {
    state_.PresetShown = 1;
    // Index 0 is raised to 1 and then advanced, so the walk starts at 2; 10 wraps to 1.
    if (state_.MemoIndex == 0)
        state_.MemoIndex = 1;
    if (++state_.MemoIndex > 10)
        state_.MemoIndex = 1;
    if (!presets_.press(state_.MemoIndex))
        failed();
    MarkPreset();
}

void Scanner::ClearPresetMarks() {
    for (auto& font : panel_.presetFont)
        font.set(kPresetFontPlain);
}

void Scanner::MarkPreset() {
    // Button n shows preset n; pre0BTN shows preset 10. Preset 10 enlarges nothing.
    const int index = state_.MemoIndex;
    if (index < 1 || index > 10)
        return;
    if (index == 10) {
        panel_.presetFont[9].set(kPresetFontPlain);
        panel_.presetFont[0].set(kPresetFontPlain);
        return;
    }
    // Example: index 4 resets button 3, lit on the step before, and enlarges button 4.
    panel_.presetFont[static_cast<std::size_t>(index - 1)].set(kPresetFontPlain);
    panel_.presetFont[static_cast<std::size_t>(index)].set(kPresetFontMarked);
}

} // namespace qlm
