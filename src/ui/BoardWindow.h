#pragma once

#include "port/BandActivity.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace qlm {
class SimulatedBoard;
}

namespace qlm::ui {

class Session;

class Lamp;

// The simulated board, shown: what the program writes to it and reads from it, and the operator's side of
// it (keying the transmitter, pulling the cable, a signal on the tuned channel, a busy band). It refreshes
// itself four times a second and after each of the operator's actions, not on every tick of the main cycle.
class BoardWindow : public QWidget {
    Q_OBJECT
public:
    BoardWindow(SimulatedBoard& board, Session& session, QWidget* parent);

    // Shows the data lines, the code and its frequency, the traffic and the last status.
    void sync();

signals:
    // The window was shown or hidden, by the WINDOW menu or by its own close box.
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QGroupBox* buildLines();
    QGroupBox* buildTraffic();
    QGroupBox* buildOperator();
    void onTimer();
    void applyKey();
    void setSignalHere(bool on);
    void setBandActivity(bool on);
    void showRates();

    SimulatedBoard& board_;
    Session& session_;
    BandActivity band_;

    QTimer* timer_ = nullptr;
    QElapsedTimer sinceAdvance_;
    QElapsedTimer sinceRates_;
    std::uint64_t writesSeen_ = 0;
    std::uint64_t pollsSeen_ = 0;

    QGroupBox* lines_ = nullptr;
    std::array<Lamp*, 8> lamps_{}; // [0] is D0
    int lampBits_ = -1;
    QLabel* code_ = nullptr;
    QLabel* frequency_ = nullptr;
    QLabel* writes_ = nullptr;
    QLabel* polls_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* keyTx_ = nullptr;
    QCheckBox* latch_ = nullptr;
    QPushButton* unplug_ = nullptr;
    QPushButton* signalHere_ = nullptr;
    QLabel* signalText_ = nullptr;
    QPushButton* bandButton_ = nullptr;
    QLabel* bandText_ = nullptr;
};

} // namespace qlm::ui
