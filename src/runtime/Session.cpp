/*
 * Funnels actions and ticks into the controller, counting depth while one runs, so busy() can tell
 * a nested event loop from the top level. After each, moved compares the panel and table revisions
 * with those last seen and signals a change only when one differs. The seen values start at the
 * largest 64-bit value, so a first revision below it counts as a change.
 */
#include "runtime/Session.h"

#include "shell/Controller.h"

namespace qlm::ui {

namespace {

class Depth {
public:
    explicit Depth(int& depth) : depth_(depth) { ++depth_; }
    ~Depth() { --depth_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    int& depth_;
};

} // namespace

Session::Session(Controller& controller, QObject* parent) : QObject(parent), controller_(controller) {}

void Session::act(const std::function<void()>& action) {
    if (controller_.ending())
        return;
    {
        const Depth depth(depth_);
        // Depth is undone by its destructor even if the action throws, and before refresh runs.
        action();
    }
    refresh();
}

void Session::tick() {
    emit aboutToTick();
    {
        const Depth depth(depth_);
        controller_.tick();
    }
    emit ticked();
    if (moved())
        emit tickChanged();
    // Checked after every tick, since a tick can also start the end.
    signalEndOnce();
}

bool Session::moved() {
    const auto panel = controller_.panel().revision.value();
    const auto table = controller_.table().revision();
    if (panel == panelSeen_ && table == tableSeen_)
        return false;
    panelSeen_ = panel;
    tableSeen_ = table;
    return true;
}

void Session::signalEndOnce() {
    if (controller_.ending() && !endSignalled_) {
        endSignalled_ = true;
        // Sent once, however many later ticks or refreshes see the end.
        emit endRequested();
    }
}

void Session::refresh() {
    if (moved())
        emit changed();
    signalEndOnce();
}

} // namespace qlm::ui
