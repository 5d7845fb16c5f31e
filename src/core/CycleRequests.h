#pragma once

#include <string>
#include <utility>

namespace qlm {

// What a click asks of the main cycle's next tick. The tick carries the requests out after its status
// poll, the keypad entry first and then the bank retune; a tick that ends before that point leaves them
// pending for the next one.
class CycleRequests {
public:
    // PendingRX: the keypad's RX FREQ/CB entry, a CB channel (one or two characters) or a frequency tag.
    // A later entry replaces an earlier one; an empty entry asks for nothing.
    void tuneEntry(std::string entry) { entry_ = std::move(entry); }
    const std::string& entry() const { return entry_; }
    void clearEntry() { entry_.clear(); }

    // GroupLoaded: Use BANK was switched on, so the slot at the step position is tuned again.
    void retuneBankSlot() { bankRetune_ = true; }
    bool bankRetune() const { return bankRetune_; }
    void clearBankRetune() { bankRetune_ = false; }

private:
    std::string entry_;
    bool bankRetune_ = false;
};

} // namespace qlm
