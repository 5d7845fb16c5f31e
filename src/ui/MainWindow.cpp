/*
 * Builds the main window and keeps it in step with the session. The panels sit in a client widget
 * without a layout, each placed from the kWindow table by its object name, and the menus are built
 * before the first applyView sets their checks. Session changes reach sync and syncPaced, which
 * hand work to the caption and frame pacers; showFrame brings each panel up to date and
 * showCaption copies the panel caption into the title. Views chosen from the WINDOW menu go
 * through the controller, and applyView mirrors its view state into menu checks, panel visibility
 * and window size. Closing or an end request stops the cycle timer, shuts the recording down and
 * exits the application.
 */
#include "ui/MainWindow.h"

#include "activity/Recording.h"
#include "runtime/RemoteServer.h"
#include "runtime/Session.h"
#include "shell/Controller.h"
#include "ui/AboutBox.h"
#include "ui/ActivityWindow.h"
#include "ui/BoardWindow.h"
#include "ui/ControlPanel.h"
#include "ui/DatabasePanelWidget.h"
#include "ui/DisplayPanel.h"
#include "ui/Fonts.h"
#include "ui/HelpWindow.h"
#include "ui/KeypadPanel.h"
#include "ui/Layouts.h"
#include "ui/Look.h"
#include "ui/OptionBar.h"
#include "ui/PortSettingsDialog.h"
#include "ui/SplitPanel.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <memory>

namespace qlm::ui {

MainWindow::MainWindow(Session& session, SimulatedBoard* board, QWidget* parent)
    : QMainWindow(parent), session_(session), board_(board) {
    setObjectName(QStringLiteral("Form1"));
    // The title bar offers minimise and close but no maximise, since the controls keep fixed
    // places and sizes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/qlm.svg")));
    Look::greyFace(this);

    // No layout: controls keep their places and sizes whatever the window's size.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(Fonts::font(Fonts::Face::Serif, 9.75, true));
    setCentralWidget(client);

    display_ = new DisplayPanel(client, session);
    Look::place(display_, layout::kWindow);
    controls_ = new ControlPanel(client, session, [this] { showAbout(); });
    Look::place(controls_, layout::kWindow);
    options_ = new OptionBar(client, session);
    Look::place(options_, layout::kWindow);
    split_ = new SplitPanel(client, session);
    Look::place(split_, layout::kWindow);
    keypad_ = new KeypadPanel(client, session);
    Look::place(keypad_, layout::kWindow);
    // Every panel carries its object name before Look::place looks up its spot; this one is named
    // here, the others name themselves.
    database_ = new DatabasePanelWidget(session, client);
    database_->setObjectName(QStringLiteral("SSFrame3"));
    Look::place(database_, layout::kWindow);
    portSettings_ = new PortSettingsDialog(session, this);

    // buildMenus must run first, since applyView sets the checks of the items it creates; the
    // false leaves sizing to setGeometry below.
    buildMenus();
    applyView(false);

    // The client area at its place on the screen and of its layout's size, below the menu bar.
    const int menuHeight = menuBar()->sizeHint().height();
    // setGeometry sets the area inside the frame, so the top is raised by the menu bar's height so
    // that the client area starts 1635 twips down, and the height is 4140 twips plus the menu bar.
    setGeometry(QRect(QPoint(px(690), px(1635) - menuHeight),
                      twipsSize(layout::kWindow.width, layout::kWindow.height) + QSize(0, menuHeight)));

    // Each timeout of the cycle timer ticks the session; the timer runs only after startCycle and
    // stops on close or endNow.
    connect(&cycle_, &CycleTimer::timeout, &session_, &Session::tick);
    connect(&session_, &Session::changed, this, &MainWindow::sync);
    connect(&session_, &Session::tickChanged, this, &MainWindow::syncPaced);
    connect(&session_, &Session::endRequested, this, &MainWindow::endNow);
    // Fills every panel and the title once before the first session change arrives.
    sync();
}

QAction* MainWindow::addCommand(QMenu* menu, const char* name, const QString& text,
                                void (MainWindow::*slot)()) {
    // The object name lets tests and outside tools find the menu command; the slot runs on each
    // trigger.
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&FILE"));
    file->setObjectName(QStringLiteral("fileMenu"));
    addCommand(file, "PORT_MEN", QStringLiteral("Settings"), &MainWindow::showPortSettings);
    addCommand(file, "EXITmen", QStringLiteral("E&XIT"), &MainWindow::exitCommand);
    // Ours: channel lists in and out as CSV files.
    file->addSeparator();
    addCommand(file, "ImportChannelsMEN", QStringLiteral("Import channels..."), &MainWindow::importChannels);
    addCommand(file, "ExportChannelsMEN", QStringLiteral("Export channels..."), &MainWindow::exportChannels);

    QMenu* window = menuBar()->addMenu(QStringLiteral("WINDOW"));
    window->setObjectName(QStringLiteral("windowMenu"));
    windowMenu_ = window;
    minimumItem_ = addCommand(window, "MinimumMEN", QStringLiteral("Minimum"), &MainWindow::viewMinimum);
    keypadItem_ = addCommand(window, "KeypadMEN", QStringLiteral("Keypad"), &MainWindow::viewKeypad);
    dataBaseItem_ =
        addCommand(window, "EditTableMEN", QStringLiteral("DataBase Control"), &MainWindow::viewDataBase);
    splitItem_ = addCommand(window, "TXSplitMEN", QStringLiteral("RX/TX Split"), &MainWindow::viewSplit);
    // A click toggles the check, and the view command then sets all four again from the view state
    // in applyView.
    for (QAction* item : {minimumItem_, keypadItem_, dataBaseItem_, splitItem_})
        item->setCheckable(true);
    // Ours: the simulated board's window. With a real link there is nothing simulated to show.
    window->addSeparator();
    boardItem_ = addCommand(window, "BoardMEN", QStringLiteral("Board"), &MainWindow::toggleBoard);
    boardItem_->setCheckable(true);
    // Without a simulated board the Board item stays disabled and showBoard returns at once.
    boardItem_->setEnabled(board_ != nullptr);
    // Ours: what the scanner heard.
    activityItem_ =
        addCommand(window, "ActivityMEN", QStringLiteral("Activity"), &MainWindow::toggleActivity);
    activityItem_->setCheckable(true);
    // Stays disabled until setActivity is given a recording.
    activityItem_->setEnabled(false);

    QMenu* help = menuBar()->addMenu(QStringLiteral("HELP"));
    help->setObjectName(QStringLiteral("helpMenu"));
    addCommand(help, "about_men", QStringLiteral("About QLM"), &MainWindow::showAbout);
    addCommand(help, "help_Commands", QStringLiteral("Help"), &MainWindow::showHelp);
}

// A tick only asks for a paced frame, so frequent ticks need not redraw on each one.
void MainWindow::syncPaced() { framePace_.paced(); }

// The caption pacer is asked to act only when the title would change; the frame pacer is always
// asked.
void MainWindow::sync() {
    if (captionChanged())
        captionPace_.now();
    framePace_.now();
}

// Each visible panel copies what it shows from the session.
void MainWindow::showFrame() {
    if (captionChanged())
        captionPace_.paced();
    display_->sync();
    controls_->sync();
    options_->sync();
    split_->sync();
    // A hidden panel catches up when it is shown (applyView): setting its texts would lay them out.
    if (keypad_->isVisibleTo(this))
        keypad_->sync();
    if (database_->isVisibleTo(this))
        database_->sync();
    // The settings dialog is a separate top-level window, so isVisible checks whether it is open
    // on screen.
    if (portSettings_->isVisible())
        portSettings_->sync();
}

QString MainWindow::caption() const {
    return QString::fromStdString(session_.controller().panel().Caption.get());
}

// An equal caption means no title update and no call to the caption pacer.
bool MainWindow::captionChanged() const { return caption() != windowTitle(); }

void MainWindow::showCaption() {
    if (captionChanged())
        setWindowTitle(caption());
}

void MainWindow::startCycle() { cycle_.start(); }

QSize MainWindow::frameMargins() const {
    const QSize margins = frameGeometry().size() - geometry().size();
    // Before the window is shown frame and geometry can match, giving a null size, so
    // kAssumedFrame stands in for the frame.
    return margins.isNull() ? kAssumedFrame : margins;
}

// The controller changes its view state and returns whether the window must take the new view's
// size.
void MainWindow::runView(Controller::View view) { applyView(session_.controller().chooseView(view)); }

void MainWindow::applyView(bool resizeWindow) {
    const ViewState& view = session_.controller().view();
    minimumItem_->setChecked(view.minimumChecked());
    keypadItem_->setChecked(view.keypadChecked());
    dataBaseItem_->setChecked(view.dataBaseChecked());
    splitItem_->setChecked(view.splitChecked());
    keypad_->setVisible(view.keypadChecked());
    database_->setVisible(view.dataBaseChecked());
    // A panel just shown catches up here, since showFrame skipped it while it was hidden.
    if (view.keypadChecked())
        keypad_->sync();
    if (view.dataBaseChecked())
        database_->sync();
    if (resizeWindow)
        resize(twipsSize(view.size().width, view.size().height) - frameMargins());
}

void MainWindow::viewMinimum() { runView(Controller::View::Minimum); }
void MainWindow::viewKeypad() { runView(Controller::View::Keypad); }
void MainWindow::viewDataBase() { runView(Controller::View::DataBase); }
void MainWindow::viewSplit() { runView(Controller::View::Split); }

void MainWindow::showAbout() { AboutBox::showAbout(this); }
void MainWindow::showHelp() { HelpWindow::showHelp(this); }
void MainWindow::showPortSettings() { portSettings_->showDialog(); }

void MainWindow::importChannels() { transferChannels(ChannelsDialog::Direction::Import); }
void MainWindow::exportChannels() { transferChannels(ChannelsDialog::Direction::Export); }

void MainWindow::transferChannels(ChannelsDialog::Direction direction) {
    Controller& controller = session_.controller();
    // Only the file name of the database path goes to the dialog.
    const QString table = QFileInfo(QString::fromStdString(controller.databaseFile())).fileName();
    // The loaded bank is offered first when it is one of the keypad's nine.
    const QString bankName = QString::fromStdString(controller.state().BankName).simplified().toUpper();
    // " bank  3 " becomes "BANK 3" after simplified and toUpper, and mid(5) gives 3; "BANK X"
    // gives 0 because toInt fails, and any other name gives 0.
    const int loadedBank = bankName.startsWith(QStringLiteral("BANK ")) ? bankName.mid(5).toInt() : 0;
    ChannelsDialog dialog(direction, table, loadedBank, this);
    // A cancelled dialog transfers nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ChannelRequest request = dialog.request();
    // The transfer runs through session_.act, with a ChannelMenu over the controller doing the
    // import or export the direction names.
    session_.act([&controller, &request, direction] {
        ChannelMenu menu(controller);
        if (direction == ChannelsDialog::Direction::Import)
            menu.importChannels(request);
        else
            menu.exportChannels(request);
    });
}

void MainWindow::showBoard() {
    if (!board_)
        return;
    // The board window is built on the first show and reused; its shownChanged keeps the Board
    // item's check in step with it.
    if (!boardWindow_) {
        boardWindow_ = new BoardWindow(*board_, session_, this);
        connect(boardWindow_, &BoardWindow::shownChanged, boardItem_, &QAction::setChecked);
    }
    boardWindow_->show();
    boardWindow_->raise();
}

void MainWindow::showRemote(RemoteServer& server) {
    // The menu item is added on the first call only, after the Board and Activity items.
    if (!remoteItem_) {
        // Ours, after the board: the sign that remote control is on. Choosing it names the clients.
        remoteItem_ = windowMenu_->addAction(QString());
        remoteItem_->setObjectName(QStringLiteral("RemoteMEN"));
        connect(remoteItem_, &QAction::triggered, this, [this, &server] {
            // The client names are read at click time and listed under the item's current text, or
            // only the text when there are none.
            const QStringList clients = server.clientNames();
            QMessageBox::information(this, QStringLiteral("QLM"),
                                     remoteItem_->text() +
                                         (clients.isEmpty()
                                              ? QString()
                                              : QStringLiteral(":\n") + clients.join(QLatin1Char('\n'))));
        });
    }
    const QString host = server.address().toString();
    // An IPv6 host is bracketed so the port's colon stays apart from the address: host ::1 and
    // port 7000 give "[::1]:7000".
    const QString where = (server.address().protocol() == QAbstractSocket::IPv6Protocol
                               ? QLatin1Char('[') + host + QLatin1Char(']')
                               : host) +
                          QLatin1Char(':') + QString::number(server.port());
    // Who beyond this machine can reach it stays in view for as long as it is on.
    const QString exposure =
        server.exposure().isEmpty() ? QString() : QStringLiteral(": ") + server.exposure();
    auto show = [this, where, exposure](int count) {
        const QString clients = count == 0   ? QStringLiteral("no clients")
                                : count == 1 ? QStringLiteral("1 client")
                                             : QStringLiteral("%1 clients").arg(count);
        remoteItem_->setText(QStringLiteral("Remote control on %1, %2").arg(where, clients) + exposure);
    };
    // The text is set at once and again on each clientsChanged with the new count.
    show(server.clientCount());
    connect(&server, &RemoteServer::clientsChanged, this, show);
}

void MainWindow::showBoardAfterFirstTick() {
    if (!board_)
        return;
    // The connection is held in a shared pointer so the lambda can reach it and disconnect itself
    // after the first timeout.
    auto first = std::make_shared<QMetaObject::Connection>();
    *first = connect(&cycle_, &CycleTimer::timeout, this, [this, first] {
        disconnect(*first);
        // Queued, so that the first tick itself runs before the window is built.
        QTimer::singleShot(0, this, &MainWindow::showBoard);
    });
}

void MainWindow::toggleBoard() {
    if (boardWindow_ && boardWindow_->isVisible())
        boardWindow_->hide();
    else
        showBoard();
    // The check follows the window's actual visibility, not the toggle the click made on the item.
    boardItem_->setChecked(boardWindow_ && boardWindow_->isVisible());
}

void MainWindow::setActivity(activity::Recording* recording) {
    recording_ = recording;
    // A null recording disables the Activity item; showActivity then returns at once.
    activityItem_->setEnabled(recording_ != nullptr);
}

void MainWindow::showActivity() {
    if (!recording_)
        return;
    if (!activityWindow_) {
        activityWindow_ = new ActivityWindow(*recording_, this);
        connect(activityWindow_, &ActivityWindow::shownChanged, activityItem_, &QAction::setChecked);
    }
    activityWindow_->show();
    activityWindow_->raise();
}

void MainWindow::toggleActivity() {
    if (activityWindow_ && activityWindow_->isVisible())
        activityWindow_->hide();
    else
        showActivity();
    activityItem_->setChecked(activityWindow_ && activityWindow_->isVisible());
}

void MainWindow::exitCommand() {
    // Once the window has ended or the controller is ending, EXIT does nothing.
    if (ended_ || session_.controller().ending())
        return;
    // close leads to closeEvent, which does the unloading.
    if (session_.controller().confirmExit())
        close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The timer stops first so that no tick reaches the session while the recording shuts down and
    // the controller unloads.
    cycle_.stop();
    if (recording_)
        recording_->shutDown();
    if (!ended_ && !session_.controller().ending()) {
        // ended_ is set before unload, so a later close or EXIT does not unload a second time.
        ended_ = true;
        session_.controller().unload();
    }
    event->accept();
    // Every window goes with the main window, whatever else is open.
    QCoreApplication::exit(0);
}

// Here the end comes from the session itself, so the controller is not unloaded; ended_ makes a
// later closeEvent skip the unload too.
void MainWindow::endNow() {
    ended_ = true;
    cycle_.stop();
    if (recording_)
        recording_->shutDown();
    QCoreApplication::exit(0);
}

} // namespace qlm::ui
