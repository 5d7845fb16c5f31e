#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>

namespace qlm {
class SimulatedBoard;
}

namespace qlm::ui {

// With QLM_TICK_REPORT set in the environment, tells on stderr how long the start took until the first
// tick of the main cycle and then how many ticks ran, and how many codes went to the board, in each second.
// For measuring the program as a whole.
class TickReport : public QObject {
    Q_OBJECT
public:
    static bool wanted();
    // started: running since the start of main().
    // board: the simulated board, whose data writes are counted; nullptr on a real link.
    TickReport(const QElapsedTimer& started, const SimulatedBoard* board, QObject* parent);

    void ticked();

private:
    void report();

    const QElapsedTimer& started_;
    const SimulatedBoard* board_;
    std::uint64_t lastWrites_ = 0;
    QTimer second_;
    QElapsedTimer window_;
    std::uint64_t ticks_ = 0;
    std::uint64_t lastTicks_ = 0;
};

} // namespace qlm::ui
