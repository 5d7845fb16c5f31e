#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

namespace qlm {
class Controller;
}

namespace qlm::ui {

// The window's one way into the behaviour. Every operator action and every timer tick runs through it;
// afterwards the views are told to catch up, but only when the front panel or the table changed, so an
// idle tick touches no widget.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(Controller& controller, QObject* parent = nullptr);

    Controller& controller() { return controller_; }

    // Runs an operator's action, then refreshes. Does nothing once the program is ending.
    void act(const std::function<void()>& action);
    // One tick of the main cycle; a change it makes is told by tickChanged().
    void tick();
    // Emits changed() when anything the views show has moved since the last refresh.
    void refresh();
    // An action or a tick is under way (a message box it opened runs a nested event loop).
    bool busy() const { return depth_ > 0; }

signals:
    void changed();
    // As changed(), after a tick: a view may catch up at its own pace, as a scan changes the display on
    // every tick, far more often than a screen shows.
    void tickChanged();
    // The behaviour asked to end the program at once, without the shut-down that writes the settings.
    void endRequested();
    // Around every tick, on the behaviour's thread: remote control hands its commands over before it and
    // publishes what clients read after it.
    void aboutToTick();
    void ticked();

private:
    bool moved();
    void signalEndOnce(); // endRequested, the first time the program's end is requested

    Controller& controller_;
    std::uint64_t panelSeen_ = ~0ull;
    std::uint64_t tableSeen_ = ~0ull;
    bool endSignalled_ = false;
    int depth_ = 0;
};

} // namespace qlm::ui
