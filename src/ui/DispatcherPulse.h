#pragma once

#include <QObject>
#include <QTimer>

namespace qlm::ui {

// Wakes the event thread's dispatcher every few milliseconds, so that an X event waiting in Qt's queue is
// handled within that time, the window manager's close request above all.
//
// On the glib event loop, Qt 6.4's xcb platform handles the X events its reader thread has queued only in a
// loop pass that follows a wake-up of the dispatcher (the X source is ready only when the post-event
// source has seen a new wake-up). The reader wakes the dispatcher once per batch, and that wake-up can be
// spent with the X source left idle: the post-event source is ready too whenever posted events wait, and
// its dispatch marks every wake-up so far as seen, one that came after the pass's prepare step included.
// An X event also waits when a pass that excludes user input (processEvents with ExcludeUserInputEvents)
// meets it: Qt counts WM_DELETE_WINDOW as user input and parks it in a side queue that only the next run of
// the X source empties. Either way the event waits for the next wake-up: another X event, such as the
// pointer moving over the window, or a posted event. QLM's main cycle keeps the loop turning through a
// socket notifier, which never wakes the dispatcher, and an idle window posts nothing, so without this
// pulse a close request could wait for ever.
//
// The main cycle's ticks carry the pulse: every tenth tick wakes the dispatcher, which costs the event thread
// no wake-up of its own, as the tick has woken it already. A slower timer of its own keeps the pulse going
// when no ticks come (before the cycle starts, or where nothing beats it).
class DispatcherPulse : public QObject {
    Q_OBJECT
public:
    static constexpr int kBeatsPerWake = 10;
    static constexpr int kIntervalMs = 50;

    explicit DispatcherPulse(QObject* parent = nullptr);

    void start();
    void stop();
    // One tick of the main cycle, about a millisecond after the last.
    void beat();

private:
    void wake();

    QTimer timer_;
    int beats_ = 0;
};

} // namespace qlm::ui
