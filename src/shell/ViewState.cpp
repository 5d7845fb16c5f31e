/*
 * Keeps the WINDOW menu's check marks and the size the window should take; leaving the minimum
 * view restores the normal size, while switching panels alone leaves the size as it is.
 */
#include "shell/ViewState.h"

namespace qlm {

bool ViewState::leaveMinimum() {
    if (!minimum_)
        return false;
    size_ = kNormal;
    minimum_ = false;
    return true;
}

bool ViewState::Minimum() {
    if (leaveMinimum())
        return true;
    size_ = kMinimum;
    split_ = false;
    minimum_ = true;
    return true;
}

bool ViewState::Keypad() {
    const bool sized = leaveMinimum();
    keypad_ = true;
    dataBase_ = false;
    return sized;
}

bool ViewState::DataBaseControl() {
    const bool sized = leaveMinimum();
    keypad_ = false;
    dataBase_ = true;
    return sized;
}

bool ViewState::RxTxSplit() {
    // The height is picked from split_ before it flips: turning split on gives 5775, turning it
    // off 4755.
    size_ = {kNormal.width, split_ ? kNormal.height : kSplit.height};
    split_ = !split_;
    minimum_ = false;
    return true;
}

} // namespace qlm
