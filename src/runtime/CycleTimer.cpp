/*
 * The constructor prepares a precise 1 ms QTimer and, when timerfd_create succeeds, a disabled
 * notifier on the timerfd. start then arms one of the two and stop disarms both. Each notifier
 * wake-up reads the expiration count and emits timeout once, however many expirations passed.
 */
#include "runtime/CycleTimer.h"

#include <QSocketNotifier>

#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace qlm::ui {

namespace {
constexpr long kPeriodNs = 1'000'000;
}

CycleTimer::CycleTimer(QObject* parent) : QObject(parent) {
    fallback_.setTimerType(Qt::PreciseTimer);
    fallback_.setInterval(1);
    connect(&fallback_, &QTimer::timeout, this, &CycleTimer::timeout);
    // Non-blocking, so the read in expired returns at once when nothing is pending.
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    notifier_->setEnabled(false);
    connect(notifier_, &QSocketNotifier::activated, this, &CycleTimer::expired);
}

CycleTimer::~CycleTimer() {
    if (fd_ >= 0) {
        // The notifier goes before its descriptor is closed.
        delete notifier_;
        ::close(fd_);
    }
}

void CycleTimer::start() {
    active_ = true;
    if (fd_ < 0) {
        fallback_.start();
        return;
    }
    // First expiry after 1 ms, then every 1 ms.
    const itimerspec period{{0, kPeriodNs}, {0, kPeriodNs}};
    timerfd_settime(fd_, 0, &period, nullptr);
    notifier_->setEnabled(true);
}

void CycleTimer::stop() {
    active_ = false;
    fallback_.stop();
    if (fd_ < 0)
        return;
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
    notifier_->setEnabled(false);
}

void CycleTimer::expired() {
    std::uint64_t expirations = 0;
    // Reading clears the expirations; a read that finds none (the timer was stopped) is no tick.
    if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations || !active_)
        return;
    emit timeout();
}

} // namespace qlm::ui
