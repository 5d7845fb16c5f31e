/*
 * Turns a typed tag, a typed CB channel or an up/down step into a cursor position on the frequency
 * table and sends it through Tuner::SendCode; with check1 checked, steps go through the non-empty
 * BankFreq slots 0 to 128 instead, each tuned as if typed into Text1.
 */
#include "tuning/Entry.h"

#include "core/CbChannels.h"
#include "core/ControllerState.h"
#include "core/FrontPanel.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "tuning/Tuner.h"
#include "freqdb/FreqTable.h"

namespace qlm {

void Entry::RXfreq() {
    if (!panel_.Text1.get().empty()) {
        table_.FindFirstByTag(panel_.Text1.get());
    } else {
        panel_.Text1.set("No DATA");
        prompter_.message("Invalid Frequency or Channel has no Data");
    }
    // Whatever happened above, the current record goes out again and replaces what was typed.
    tuner_.SendCode();
}

void Entry::CBchannel() {
    const double value = numericValue(panel_.Text2.get());
    if (!(value > 0 && value < 41)) {
        // "119" becomes "19": the last two characters, trimmed.
        std::string text = panel_.Text2.get();
        if (text.size() > 2)
            text.erase(0, text.size() - 2);
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        panel_.Text2.set(std::move(text));
    }
    const auto tag = cb::tagOfChannel(panel_.Text2.get());
    // An unknown channel still retunes the current record, restoring the boxes.
    if (tag.empty()) {
        prompter_.message("Not Listed in Database");
        tuner_.SendCode();
        return;
    }
    table_.FindFirstByTag(tag);
    tuner_.SendCode();
}

void Entry::tuneUp() {
    if (panel_.check1.checked())
        stepBank(true);
    else
        stepTable(true);
}

void Entry::tuneDown() {
    if (panel_.check1.checked())
        stepBank(false);
    else
        stepTable(false);
}

void Entry::stepTable(bool up) {
    // Stepping through a table with no records would send the code of an empty box: refuse it plainly.
    if (table_.recordCount() == 0) {
        prompter_.beep();
        prompter_.message("The frequency table has no records to step through.");
        return;
    }
    // If the cursor already sits past the end it wraps without moving first; otherwise a step onto
    // EOF or BOF wraps with a beep, so tune up on the last record lands on the first.
    auto pastEnd = [&] { return up ? table_.isEOF() : table_.isBOF(); };
    auto wrap = [&] {
        prompter_.beep();
        up ? table_.MoveFirst() : table_.MoveLast();
    };
    if (pastEnd())
        wrap();
    else
        up ? table_.MoveNext() : table_.MovePrevious();
    if (pastEnd())
        wrap();
    tuner_.SendCode();
}

void Entry::stepBank(bool up) {
    std::int16_t& slot = state_.BankChannel;
    // Tune up's first step wraps to 1, its search to 0; tune down wraps to 128 in both places.
    if (up)
        slot = static_cast<std::int16_t>(slot + 1 > 128 ? 1 : slot + 1);
    else
        slot = static_cast<std::int16_t>(slot - 1 < 0 ? 128 : slot - 1);

    // Slot aliases BankChannel, so the search leaves it on the slot tuned. When every slot is
    // empty, tune up runs past 128 to 0, sets wrapped, runs past 128 again, then unchecks check1
    // and tunes the empty slot 0, which RXfreq reports as No DATA.
    bool wrapped = false;
    while (state_.BankFreq[static_cast<std::size_t>(slot)].empty()) {
        slot = static_cast<std::int16_t>(up ? slot + 1 : slot - 1);
        if (slot < 0 || slot > 128) {
            if (wrapped) {
                prompter_.message("BANK HAS NO FREQUENCIES");
                panel_.check1.set(false);
                slot = up ? 0 : 128;
                break;
            }
            slot = up ? 0 : 128;
            wrapped = true;
        }
    }
    tuneBankSlot(slot);
}

void Entry::tuneBankSlot(int slot) {
    panel_.Text1.set(state_.BankFreq[static_cast<std::size_t>(slot)]);
    RXfreq();
    // The slot number shows after the tune has gone out.
    panel_.GroupChannel.set(plainNumberText(slot));
}

} // namespace qlm
