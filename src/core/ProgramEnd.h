#pragma once

#include <functional>
#include <utility>

namespace qlm {

// Ending the program at once, without the shut-down that writes the settings: Cancel on the welcome
// message and Cancel on the missing-hardware question. Once requested, the controller does no more work.
class ProgramEnd {
public:
    bool requested() const { return requested_; }
    void request() {
        if (requested_)
            return;
        requested_ = true;
        if (handler_)
            handler_();
    }
    void onRequest(std::function<void()> handler) { handler_ = std::move(handler); }

private:
    bool requested_ = false;
    std::function<void()> handler_;
};

} // namespace qlm
