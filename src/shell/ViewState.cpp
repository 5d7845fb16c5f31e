#include "shell/ViewState.h"

namespace qlm {

void ViewState::leaveMinimum() {
    size_ = kNormal;
    minimum_ = false;
}

void ViewState::Minimum() {
    if (minimum_) {
        leaveMinimum();
        return;
    }
    size_ = kMinimum;
    split_ = false;
    minimum_ = true;
}

void ViewState::Keypad() {
    if (minimum_)
        leaveMinimum();
    keypad_ = true;
    dataBase_ = false;
}

void ViewState::DataBaseControl() {
    if (minimum_)
        leaveMinimum();
    keypad_ = false;
    dataBase_ = true;
}

void ViewState::RxTxSplit() {
    size_ = {kNormal.width, split_ ? kNormal.height : kSplit.height};
    split_ = !split_;
    minimum_ = false;
}

} // namespace qlm
