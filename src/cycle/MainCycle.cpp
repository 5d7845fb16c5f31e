/*
 * Carries out one tick of the timer cycle. The first tick, while MEGAHERTZ still shows its layout
 * text, opens the frequency table and sends the current code. Every tick then polls the port and
 * ends at once when no board answers. A good status drives the split panel, the queued keypad and
 * bank requests, the lockout option, the captions and, last, the scanner step. A guard flag
 * refuses re-entry, and a requested program end stops every later tick.
 */
#include "cycle/MainCycle.h"

#include "core/ControllerState.h"
#include "core/CycleRequests.h"
#include "tuning/Entry.h"
#include "core/FrontPanel.h"
#include "core/ProgramEnd.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "tuning/Tuner.h"
#include "cycle/Scanner.h"
#include "cycle/Split.h"
#include "freqdb/Database.h"
#include "freqdb/FreqTable.h"
#include "port/PortIo.h"
#include "port/PortLink.h"

namespace qlm {

namespace {

class TickGuard {
public:
    // The destructor clears the flag, so an exception leaving run() cannot leave every later tick
    // refused.
    explicit TickGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~TickGuard() { flag_ = false; }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

bool MainCycle::tick() {
    if (inTick_ || p_.programEnd.requested())
        return false;
    TickGuard guard(inTick_);
    run();
    return true;
}

void MainCycle::run() {
    // A program end chosen in the database chooser stops the tick before the port is polled.
    if (p_.panel.Text1.get() == "QLM") {
        openTableAtStart();
        if (p_.programEnd.requested())
            return;
    }

    std::int16_t status = 0;
    if (!pollAndSwitch(status))
        return;
    takeKeypadEntry();
    retuneBank();
    keepLockoutsValid();
    p_.panel.SplitSTAT.set(p_.panel.OPTIONsplit2.get() ? "ACTIVE" : "DISABLED");
    refreshStatusLine();
    refreshSourceFields();

    if (p_.scanner.mode() != ScanMode::None)
        p_.scanner.step(status);
}

void MainCycle::openTableAtStart() {
    p_.database.LoadDataBase();
    if (p_.database.lastOpenFailed()) {
        p_.prompter.message(Database::notValidMessage(p_.panel.CD1FileName.get()));
        p_.database.ChooseDataBase();
        if (p_.programEnd.requested())
            return;
    }
    p_.table.FindFirstByCode(p_.state.CurCode);
    p_.tuner.SendCode();
}

bool MainCycle::pollAndSwitch(std::int16_t& status) {
    status = p_.port.PollStatus();
    if (watcher_)
        watcher_->statusPolled(status);
    // Retry just ends this tick, so the next tick polls again; Cancel ends the program.
    if (status == kStatusNoBoard) {
        if (p_.prompter.message("QLM Can not find Hardware!", Buttons::RetryCancel) == Answer::Cancel)
            p_.programEnd.request();
        return false;
    }
    p_.split.follow(status);
    return true;
}

void MainCycle::takeKeypadEntry() {
    CycleRequests& r = p_.requests;
    if (r.entry().empty())
        return;
    // One or two characters are a CB channel, anything longer a frequency tag.
    if (characterCount(r.entry()) <= 2) {
        // "19" has two characters and goes to CHANNEL; "27.185" goes to MEGAHERTZ.
        p_.panel.Text2.set(r.entry());
        p_.entry.CBchannel();
    } else {
        p_.panel.Text1.set(r.entry());
        p_.entry.RXfreq();
    }
    // A keypad entry leaves bank mode; unchecking runs Use BANK's click handler when the box was
    // checked.
    p_.panel.check1.set(false);
    r.clearEntry();
}

void MainCycle::retuneBank() {
    if (!p_.requests.bankRetune())
        return;
    // Checking Use BANK here asks for a retune again, which this one answers.
    p_.panel.check1.set(true);
    // Cleared after the check, so the request the check raises is dropped; in the other order a
    // second retune would run next tick.
    p_.requests.clearBankRetune();
    p_.entry.tuneBankSlot(p_.state.BankChannel);
}

void MainCycle::keepLockoutsValid() {
    FrontPanel& panel = p_.panel;
    // Use LOCKOUTS needs Use BANK; its click handler stays silent here because the box is already
    // unchecked when the handler runs.
    if (!panel.check1.checked() && panel.check3.checked())
        panel.check3.set(false);
    if (p_.scanner.mode() == ScanMode::MemoScan && panel.check3.checked()) {
        p_.prompter.message("Can not use Lockouts while 'MEMO-SCAN' is activated");
        panel.check3.set(false);
    }
}

void MainCycle::refreshStatusLine() {
    // Field::set bumps the revision only on a change, so setting the same text every tick
    // refreshes nothing.
    TextField& line = p_.panel.Text12;
    switch (p_.scanner.mode()) {
    case ScanMode::Scan:
        line.set("SCAN");
        break;
    case ScanMode::Seek:
        line.set("SEEK");
        break;
    case ScanMode::MemoScan:
        if (p_.state.PresetShown > 0) // between presets the line keeps what it said
            line.set("MEMO-SCAN");
        break;
    case ScanMode::None:
        line.set(p_.panel.TransmitBTN.get() == Split::kReceiving ? "" : "SPLIT TX/RX");
        break;
    }
}

void MainCycle::refreshSourceFields() {
    const ControllerState& s = p_.state;
    FrontPanel& panel = p_.panel;
    if (s.PresetShown > 0)
        panel.Text9.set(s.PresetShown == 10 ? std::string("PRIORITY")
                                            : "MEMO #" + signedNumberText(s.PresetShown));
    // Static, so both arms below are lvalues and set() copies only when the text changes.
    static const std::string kNotLoaded = "NOT LOADED";
    panel.Text10.set(s.BankName.empty() ? kNotLoaded : s.BankName);
    if (!s.BankName.empty() && panel.check1.checked()) {
        // An empty lock mark reads as 0 and shows UN-LOCKED; a mark other than 0 or 1 leaves the
        // field as it was.
        const double mark = numericValue(s.BankLock[static_cast<std::size_t>(s.BankChannel)]);
        if (mark == 1)
            panel.Text14.set("LOCKED");
        else if (mark == 0)
            panel.Text14.set("UN-LOCKED");
    }
    if (!panel.check1.checked())
        panel.Text14.set("");
    const bool memoScan = p_.scanner.mode() == ScanMode::MemoScan;
    if (s.PresetShown == 0 && !memoScan) {
        // Both sides are lvalues, so the idle tick copies nothing unless the text changes.
        const std::string& source = panel.check1.checked() ? s.BankName : panel.CD1FileName.get();
        panel.Text9.set(source);
    }
    if (memoScan && s.PresetShown == 0)
        panel.Text9.set("MEMO #" + signedNumberText(s.MemoIndex));
}

} // namespace qlm
