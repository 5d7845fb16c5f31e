#pragma once

#include "runtime/CycleTimer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace qlm {
class Controller;
class HeadlessPrompter;
class SettingsFile;
struct BoardLink;
struct CommandLine;
namespace activity {
class Recording;
}
} // namespace qlm

namespace qlm::ui {

class Session;

// The program without a window (qlm --headless): the load sequence, the main cycle, the board link,
// remote control and the activity log on a QCoreApplication, so that no display is needed. Questions get
// the headless prompter's fixed answers. SIGTERM, SIGINT and SIGHUP end it as the main window's close
// box does: the hit under way is written and [CONFIG] is saved. When the board does not answer, the cycle
// waits a second before it polls again.
class Headless : public QObject {
    Q_OBJECT
public:
    static constexpr int kBoardRetryMs = 1000;

    // Runs the program to its end; returns its exit status: 1 when no database could be opened.
    // The board link is open and the capabilities are dropped already.
    static int run(int argc, char* argv[], const CommandLine& line, const QElapsedTimer& started,
                   SettingsFile& settings, BoardLink& link);

    Headless(Controller& controller, Session& session, HeadlessPrompter& prompter,
             activity::Recording& recording, QObject* parent = nullptr);

    void start();
    // A stop signal: the unload sequence, then the event loop ends with status 0.
    void stop();
    CycleTimer& cycleTimer() { return cycle_; }

private:
    void tick();
    // The behaviour ended the program (no database could be opened).
    void endNow();
    void finish();

    Controller& controller_;
    Session& session_;
    HeadlessPrompter& prompter_;
    activity::Recording& recording_;
    CycleTimer cycle_;
    QTimer retry_;
    bool ended_ = false;
};

} // namespace qlm::ui
