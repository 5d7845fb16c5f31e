/*
 * Wakes the event dispatcher of the object's own thread, both on a 50 ms timer and on every tenth
 * beat of the main cycle.
 */
#include "ui/DispatcherPulse.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace qlm::ui {

DispatcherPulse::DispatcherPulse(QObject* parent) : QObject(parent) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &DispatcherPulse::wake);
}

void DispatcherPulse::start() { timer_.start(); }

void DispatcherPulse::stop() { timer_.stop(); }

void DispatcherPulse::beat() {
    // Beats one to nine return here; the tenth resets the count to zero and wakes.
    if (++beats_ < kBeatsPerWake)
        return;
    beats_ = 0;
    wake();
}

void DispatcherPulse::wake() {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        dispatcher->wakeUp();
}

} // namespace qlm::ui
