#include "tuning/Tuner.h"

#include "core/CbChannels.h"
#include "core/Clock.h"
#include "core/ControllerState.h"
#include "core/FrontPanel.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "freqdb/FreqTable.h"
#include "port/PortLink.h"

namespace qlm {

bool Tuner::SendCode() {
    // The box holds an unsaved edit if there is one: that is what goes to the radio.
    const std::string& decimal = table_.textASCII();
    const auto code = textToInt16(decimal);
    if (!code) {
        prompter_.message("The DECIMAL code \"" + decimal + "\" of " + table_.TextFREQ() +
                          " is outside -32768 to 32767, so nothing was sent to the radio.");
        return false;
    }
    state_.CurCode = *code;
    port_.WriteCode(*code);
    tunedTag_ = table_.TextFREQ();
    ShowTuned();
    waitScanTime();
    state_.PresetShown = 0;
    return true;
}

void Tuner::ShowTuned() {
    panel_.Text1.set(table_.TextFREQ());
    panel_.Text3.set(table_.textCHNL());
    panel_.Text2.set(std::string(cb::channelOfTag(panel_.Text1.get())));
    panel_.Combo1.setEditText(panel_.Text1.get());
    panel_.Caption.set("QLM - " + panel_.Text1.get());
}

void Tuner::waitScanTime() {
    // Nothing else may run while the radio settles on the new channel: the thread is held, not released
    // to the event loop, though the clock may let it sleep through most of the wait.
    if (!hold_)
        return;
    clock_.waitUntil(clock_.now() + panel_.HScroll1.get() * 0.0002);
}

} // namespace qlm
