#pragma once

#include "runtime/CycleTimer.h"
#include "shell/Controller.h"
#include "ui/ChannelsDialog.h"
#include "ui/Pace.h"

#include <QMainWindow>
#include <QSize>
#include <QTimer>

class QAction;

namespace qlm::activity {
class Recording;
}

namespace qlm {
class SimulatedBoard;
} // namespace qlm

namespace qlm::ui {

class ActivityWindow;
class BoardWindow;
class ControlPanel;
class DatabasePanelWidget;
class DisplayPanel;
class KeypadPanel;
class OptionBar;
class PortSettingsDialog;
class RemoteServer;
class Session;
class SplitPanel;

// Form1: the panels mirroring the front panel, the menus, the four views and the 1 ms timer.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Frame and caption around the client area where the window system reports none (no window manager):
    // a classic sizable frame of 3 pixels a side and a 19-pixel caption.
    static constexpr QSize kAssumedFrame{6, 25};

    // board: the simulated board when the program runs on it; the WINDOW menu then offers its window.
    explicit MainWindow(Session& session, SimulatedBoard* board = nullptr, QWidget* parent = nullptr);

    // Sets every shown control from the front panel.
    void sync();
    // Starts the main timer cycle; the load sequence must have finished.
    void startCycle();
    CycleTimer& cycleTimer() { return cycle_; }
    // Shows the simulated board's window, when the program runs on the simulated board.
    void showBoard();
    // The activity log of this run; the WINDOW menu then offers its window, and closing writes a hit under
    // way.
    void setActivity(activity::Recording* recording);
    void showActivity();
    // The same after the first tick of the cycle, which needs nothing of that window.
    void showBoardAfterFirstTick();
    // What the frame and caption add to the window's geometry, in pixels.
    QSize frameMargins() const;
    // Shows in the WINDOW menu that remote control is on, where, and how many clients it has.
    void showRemote(RemoteServer& server);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QAction* addCommand(QMenu* menu, const char* name, const QString& text, void (MainWindow::*slot)());
    void runView(Controller::View view);
    void applyView(bool resize);
    void showAbout();
    void showHelp();
    void showPortSettings();
    void importChannels();
    void exportChannels();
    void transferChannels(ChannelsDialog::Direction direction);
    void toggleBoard();
    void toggleActivity();
    void exitCommand();
    void viewMinimum();
    void viewKeypad();
    void viewDataBase();
    void viewSplit();
    void endNow();
    // A tick's changes, shown at the frame pace.
    void syncPaced();
    // Sets every shown control from the front panel, the title at its own pace.
    void showFrame();
    QString caption() const;
    bool captionChanged() const;
    void showCaption();

    Session& session_;
    DisplayPanel* display_ = nullptr;
    ControlPanel* controls_ = nullptr;
    OptionBar* options_ = nullptr;
    SplitPanel* split_ = nullptr;
    KeypadPanel* keypad_ = nullptr;
    DatabasePanelWidget* database_ = nullptr;
    PortSettingsDialog* portSettings_ = nullptr;
    SimulatedBoard* board_ = nullptr;
    BoardWindow* boardWindow_ = nullptr; // only on the simulated board
    QAction* boardItem_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QAction* remoteItem_ = nullptr; // only while remote control is on
    activity::Recording* recording_ = nullptr;
    ActivityWindow* activityWindow_ = nullptr;
    QAction* activityItem_ = nullptr;
    QAction* minimumItem_ = nullptr;
    QAction* keypadItem_ = nullptr;
    QAction* dataBaseItem_ = nullptr;
    QAction* splitItem_ = nullptr;
    CycleTimer cycle_;
    // A tick's changes are shown at most once a frame, 20 pictures a second: a scan changes the display on
    // every step, up to 1,000 times a second, and each picture holds the event thread for about a
    // millisecond that the next step waits for. An operator's action shows at once.
    Pace framePace_{50, [this] { showFrame(); }};
    // A new title makes the window manager draw the frame again, and a task bar its button: the title
    // follows the ticks four times a second, always catching up.
    Pace captionPace_{250, [this] { showCaption(); }};
    bool ended_ = false;
};

} // namespace qlm::ui
