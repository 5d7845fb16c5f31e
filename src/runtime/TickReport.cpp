/*
 * Reports start-up time and throughput on stderr. The first ticked call prints the time since main
 * began and the wall-clock time, then starts a one-second timer. Each report divides the ticks
 * counted since the previous report by the seconds actually elapsed, and does the same for the
 * data writes when a simulated board is given.
 */
#include "runtime/TickReport.h"

#include "core/FixedText.h"
#include "port/SimulatedBoard.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace qlm::ui {

bool TickReport::wanted() {
    const char* value = std::getenv("QLM_TICK_REPORT");
    return value && *value;
}

TickReport::TickReport(const QElapsedTimer& started, const SimulatedBoard* board, QObject* parent)
    : QObject(parent), started_(started), board_(board) {
    second_.setTimerType(Qt::PreciseTimer);
    second_.setInterval(1000);
    connect(&second_, &QTimer::timeout, this, &TickReport::report);
}

void TickReport::ticked() {
    // ticks_ counts every call; only the first gets past here.
    if (ticks_++ > 0)
        return;
    const auto epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch());
    std::fprintf(stderr, "qlm: first tick %s ms after main() began, at %s\n",
                 fixedText(static_cast<double>(started_.nsecsElapsed()) / 1e6, 1).c_str(),
                 fixedText(epoch.count(), 6).c_str());
    window_.start();
    second_.start();
    lastWrites_ = board_ ? board_->dataWrites() : 0;
}

void TickReport::report() {
    // Uses the measured window, not the nominal second: a timeout at 1003 ms with 1003 ticks
    // prints 1000 ticks/s.
    const double seconds = static_cast<double>(window_.restart()) / 1000.0;
    const double ticks = static_cast<double>(ticks_ - lastTicks_) / seconds;
    lastTicks_ = ticks_;
    if (!board_) {
        std::fprintf(stderr, "qlm: %s ticks/s\n", fixedText(ticks, 0).c_str());
        return;
    }
    const double codes = static_cast<double>(board_->dataWrites() - lastWrites_) / seconds;
    lastWrites_ = board_->dataWrites();
    std::fprintf(stderr, "qlm: %s ticks/s, %s codes/s\n", fixedText(ticks, 0).c_str(),
                 fixedText(codes, 0).c_str());
}

} // namespace qlm::ui
