/*
 * Each run restarts since_. When a paced request comes in, it runs at once if the interval has
 * passed; otherwise it arms the single-shot due_ for the rest of the interval. Requests made while
 * due_ is armed merge into that one run.
 */
#include "ui/Pace.h"

namespace qlm::ui {

Pace::Pace(int intervalMs, std::function<void()> action, QObject* parent)
    : QObject(parent), intervalMs_(intervalMs), action_(std::move(action)) {
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, &Pace::now);
}

void Pace::now() {
    due_.stop();
    since_.start();
    action_();
}

void Pace::paced() {
    if (due_.isActive())
        return;
    // Before the first run since_ is invalid and counts as a whole interval, so the first paced
    // call runs at once; with 50 ms and 20 ms gone, due_ fires in 30 ms.
    const qint64 since = since_.isValid() ? since_.elapsed() : intervalMs_;
    if (since >= intervalMs_)
        now();
    else
        due_.start(static_cast<int>(intervalMs_ - since));
}

} // namespace qlm::ui
