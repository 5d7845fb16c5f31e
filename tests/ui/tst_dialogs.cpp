/*
 * Checks the smaller windows: the port settings dialog, the database panel, the about box, the
 * help window, the simulated board's window and the Qt message prompter. Most tests build a
 * SessionRig and a widget over its session, then find controls by object name. Geometry is
 * compared in twips through twipsRect and twipsSize. Results are read back from the controller's
 * state and panel values or from the simulated board. Controls are driven with QTest mouse and key
 * events, so their signal wiring is exercised and not just their setters.
 */
#include "port/SimulatedBoard.h"
#include "runtime/Session.h"
#include "settings/SettingsFile.h"
#include "shell/Controller.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/AboutBox.h"
#include "ui/BoardWindow.h"
#include "ui/DatabasePanelWidget.h"
#include "ui/HelpWindow.h"
#include "ui/PortSettingsDialog.h"
#include "ui/QtPrompter.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "SessionRig.h"

#include <filesystem>

using namespace qlm;
using namespace qlm::ui;

namespace {

using Rig = test::SessionRig;

// Finds a named child, warning with both class and object name when the lookup fails, so a null
// pointer in a later check can be traced to its cause.
template <typename T> T* child(QWidget& parent, const char* name) {
    auto* found = parent.findChild<T*>(name);
    if (!found)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// A place in twips of a control inside its container.
void expectPlace(QWidget* w, int left, int top, int width, int height) {
    QVERIFY(w);
    // geometry() is relative to the parent, so the expected place is too.
    QCOMPARE(w->geometry(), twipsRect(left, top, width, height));
}

// Delivers pending deleteLater events at once, so a QPointer to a closed box reads null in the
// same test step.
void releaseDeleted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void portDialogHasTheLayoutsControls();
    void portDialogAppliesTheChosenPortOnOk();
    void scanTimeAppliesAtOnce();
    void portDialogShownTwiceKeepsItsStateAndIgnoresEscape();
    void portLabelShowsTheReadout();
    void databasePanelHasItsControls();
    void databasePanelEditsReachTheTable();
    void databasePanelTakesAnyPastedText();
    void navigationMovesTheCursorWithoutTuning();
    void aboutBoxIsSingleAndKeepsItsTime();
    void aboutBoxClosesOnlyOnItsStrips();
    void helpShowsTheGuideInOneWindow();
    void boardWindowControlsDriveTheBoard();
    void boardWindowShowsTheLatchedCode();
    void boardWindowStaysUsableWhileAQuestionIsOpen();
    void aLongStoryWaitsBehindShowDetails();
};

// Fixed layout of the port dialog: its object name and title, a 5010 × 2310 twip size, no frame
// buttons at all, two frames and two port options. The scan-time bar runs from 1 to 1000 with a
// step of 1 and a page of 2, and the dialog is grey with a bold font.
void TestDialogs::portDialogHasTheLayoutsControls() {
    Rig rig;
    PortSettingsDialog dialog(rig.session, nullptr);
    QCOMPARE(dialog.objectName(), QString("CONFIG"));
    QCOMPARE(dialog.windowTitle(), QString("PORT SETTINGS"));
    QCOMPARE(dialog.size(), twipsSize(5010, 2310));
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    expectPlace(child<QWidget>(dialog, "SSFrame2"), 120, 120, 4695, 735);
    expectPlace(child<QWidget>(dialog, "SSFrame1"), 120, 960, 4695, 735);
    auto* option1 = child<QRadioButton>(dialog, "Option1");
    auto* option2 = child<QRadioButton>(dialog, "Option2");
    expectPlace(option1, 1440, 240, 1440, 420);
    expectPlace(option2, 3048, 240, 1545, 420);
    QCOMPARE(option1->text(), QString("LPT1 (378)"));
    QCOMPARE(option2->text(), QString("LPT2 (278)"));
    QVERIFY(option1->isChecked());
    // A shared parent puts the two radio buttons in one auto-exclusive group, so checking one
    // unchecks the other.
    QCOMPARE(option1->parentWidget(), option2->parentWidget());
    auto* label2 = child<QLabel>(dialog, "Label2");
    expectPlace(label2, 240, 360, 852, 252);
    QCOMPARE(label2->text(), QString("PORT"));
    QCOMPARE(child<QLabel>(dialog, "Label1")->text(), QString("SCAN TIME"));
    auto* scroll = child<QScrollBar>(dialog, "HScroll1");
    expectPlace(scroll, 1416, 264, 3036, 252);
    QCOMPARE(scroll->orientation(), Qt::Horizontal);
    QCOMPARE(scroll->minimum(), 1);
    QCOMPARE(scroll->maximum(), 1000);
    QCOMPARE(scroll->singleStep(), 1);
    QCOMPARE(scroll->pageStep(), 2);
    QCOMPARE(scroll->accessibleName(), QString("SCAN TIME"));
    auto* ok = child<QPushButton>(dialog, "Command1");
    expectPlace(ok, 3705, 1830, 1116, 372);
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
    QVERIFY(dialog.font().bold());
}

// Clicking a port option updates the panel at once, but PortBase and PortName change only on OK,
// which also hides the dialog. When shown again the dialog keeps LPT2 checked. Several clicks
// ending on Option1 and then OK apply LPT1.
void TestDialogs::portDialogAppliesTheChosenPortOnOk() {
    Rig rig;
    PortSettingsDialog dialog(rig.session, nullptr);
    dialog.showDialog();
    auto* option1 = child<QRadioButton>(dialog, "Option1");
    auto* option2 = child<QRadioButton>(dialog, "Option2");
    auto* ok = child<QPushButton>(dialog, "Command1");

    QTest::mouseClick(option2, Qt::LeftButton);
    QVERIFY(!rig.c.panel.Option1.get());
    QCOMPARE(rig.c.state.PortBase, kLpt1Data); // the choice waits for OK
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(rig.c.state.PortBase, kLpt2Data);
    QCOMPARE(rig.c.state.PortName, std::string("LPT2"));
    QVERIFY(dialog.isHidden());

    dialog.showDialog();
    QVERIFY(option2->isChecked());
    QTest::mouseClick(option1, Qt::LeftButton);
    QTest::mouseClick(option2, Qt::LeftButton);
    QTest::mouseClick(option1, Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(rig.c.state.PortBase, kLpt1Data);
    QCOMPARE(rig.c.state.PortName, std::string("LPT1"));
}

// Starting from 1, one page step gives 3, an arrow step gives 4 and the maximum gives 1000. Each
// change reaches the panel at once and emits changed exactly once, three times in all.
void TestDialogs::scanTimeAppliesAtOnce() {
    Rig rig;
    PortSettingsDialog dialog(rig.session, nullptr);
    dialog.showDialog();
    auto* scroll = child<QScrollBar>(dialog, "HScroll1");
    QSignalSpy changed(&rig.session, &Session::changed);
    scroll->triggerAction(QAbstractSlider::SliderPageStepAdd); // a click on the trough
    QCOMPARE(rig.c.panel.HScroll1.get(), 3);
    scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd); // a click on an arrow
    QCOMPARE(rig.c.panel.HScroll1.get(), 4);
    scroll->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(rig.c.panel.HScroll1.get(), 1000);
    QCOMPARE(changed.count(), 3);

    // The start-up sets the scroll bar from the settings file; the dialog follows without writing back.
    rig.c.panel.HScroll1.set(50);
    rig.c.panel.Option1.set(false);
    // sync must copy the panel's values into the controls without bumping the panel's revision, so
    // showing them does not count as an edit.
    const auto revision = rig.c.panel.revision.value();
    dialog.sync();
    QCOMPARE(scroll->value(), 50);
    QVERIFY(child<QRadioButton>(dialog, "Option2")->isChecked());
    QCOMPARE(rig.c.panel.revision.value(), revision);
}

// Neither Escape nor close() hides the dialog. The scroll value reaches the panel immediately, but
// the port choice never reaches PortBase without OK, so it stays LPT1 after reopening.
void TestDialogs::portDialogShownTwiceKeepsItsStateAndIgnoresEscape() {
    Rig rig;
    PortSettingsDialog dialog(rig.session, nullptr);
    dialog.showDialog();
    QTest::mouseClick(child<QRadioButton>(dialog, "Option2"), Qt::LeftButton);
    child<QScrollBar>(dialog, "HScroll1")->setValue(77);

    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    dialog.close(); // what the window manager's close asks
    QVERIFY(dialog.isVisible());

    dialog.showDialog();
    QVERIFY(dialog.isVisible());
    QVERIFY(child<QRadioButton>(dialog, "Option2")->isChecked());
    QCOMPARE(child<QScrollBar>(dialog, "HScroll1")->value(), 77);
    QCOMPARE(rig.c.panel.HScroll1.get(), 77);
    QVERIFY(!rig.c.panel.Option1.get());
    QCOMPARE(rig.c.state.PortBase, kLpt1Data);
}

void TestDialogs::portLabelShowsTheReadout() {
    Rig rig;
    PortSettingsDialog dialog(rig.session, nullptr);
    dialog.showDialog();
    // A click on the PORT label makes the prompter show exactly two messages, compared here with
    // their exact text for the rig's default board.
    QTest::mouseClick(child<QLabel>(dialog, "Label2"), Qt::LeftButton);
    const auto texts = rig.prompter.texts();
    QCOMPARE(texts.size(), std::size_t(2));
    QCOMPARE(texts[0], std::string("Port 37A= 228"));
    QCOMPARE(texts[1], std::string("Port &H378= 0"));
}

// The database panel's fixed layout. The record control has a caption and four navigation buttons
// with accessible names. Three edit boxes sit at left 1560 and 480 twips apart, cyan on black.
// Label8 and SSCheck1 stay hidden, and four buttons have fixed captions and places.
void TestDialogs::databasePanelHasItsControls() {
    Rig rig;
    DatabasePanelWidget panel(rig.session, nullptr);
    QCOMPARE(panel.objectName(), QString("SSFrame3"));
    QCOMPARE(panel.size(), twipsSize(3015, 4095));
    expectPlace(child<QWidget>(panel, "Data1"), 360, 360, 2295, 330);
    QCOMPARE(child<QLabel>(panel, "Data1Caption")->text(), QString("RECORD"));
    for (const char* name : {"Data1First", "Data1Previous", "Data1Next", "Data1Last"})
        QVERIFY(!child<QToolButton>(panel, name)->accessibleName().isEmpty());

    const struct {
        const char* label;
        const char* caption;
        const char* box;
        int top;
    } boxes[] = {{"Label3", "DECIMAL", "textASCII", 960},
                 {"Label4", "FREQUENCY", "TextFREQ", 1440},
                 {"Label7", "ID ", "textCHNL", 1920}};
    for (const auto& b : boxes) {
        QCOMPARE(child<QLabel>(panel, b.label)->text(), QString(b.caption));
        auto* edit = child<QLineEdit>(panel, b.box);
        expectPlace(edit, 1560, b.top, 1095, 375);
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(0, 255, 255));
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(0, 0, 0));
        // The accessible name drops the caption's trailing blank, so "ID " becomes "ID".
        QCOMPARE(edit->accessibleName(), QString(b.caption).trimmed());
    }
    QVERIFY(child<QLabel>(panel, "Label8")->isHidden());
    QVERIFY(child<QCheckBox>(panel, "SSCheck1")->isHidden());

    const struct {
        const char* name;
        const char* caption;
        int left, top;
    } buttons[] = {{"BTNDelete", "DELETE", 360, 3000},
                   {"BTNnew", "ADD", 1560, 3000},
                   {"BTNsearch", "CONNECT", 360, 3480},
                   {"BTNload", "LOAD ", 1560, 3480}};
    for (const auto& b : buttons) {
        auto* button = child<QPushButton>(panel, b.name);
        QCOMPARE(button->text(), QString(b.caption));
        expectPlace(button, b.left, b.top, 1095, 375);
    }
}

// Typing into a box reaches the table as soon as the keys are typed. CONNECT then tunes whatever
// the boxes show, so the code 40 just typed is what the board latches on the LPT1 data port.
void TestDialogs::databasePanelEditsReachTheTable() {
    Rig rig;
    rig.openTemplate();
    DatabasePanelWidget panel(rig.session, nullptr);
    auto* tag = child<QLineEdit>(panel, "TextFREQ");
    QCOMPARE(tag->text().toStdString(), rig.c.table.TextFREQ());

    auto* id = child<QLineEdit>(panel, "textCHNL");
    id->selectAll();
    QTest::keyClicks(id, "Base");
    QCOMPARE(rig.c.table.textCHNL(), std::string("Base"));
    auto* code = child<QLineEdit>(panel, "textASCII");
    code->selectAll();
    QTest::keyClicks(code, "40");
    QCOMPARE(rig.c.table.textASCII(), std::string("40"));

    // CONNECT tunes the record the boxes show, edit included.
    QTest::mouseClick(child<QPushButton>(panel, "BTNsearch"), Qt::LeftButton);
    QCOMPARE(rig.board.latched(kLpt1Data), 40);
}

// Pastes 10 000 x's followed by a tab, control characters, Greek, Cyrillic, CJK and an emoji. The
// table must hold exactly the box's text. After moving one record on and back, the box shows what
// the table stored for that record.
void TestDialogs::databasePanelTakesAnyPastedText() {
    Rig rig;
    rig.openTemplate();
    DatabasePanelWidget panel(rig.session, nullptr);
    auto* id = child<QLineEdit>(panel, "textCHNL");
    const QString odd = QString(10000, QChar('x')) + QString::fromUtf8("\t\x01\x7f Ωмир 無線 📻");
    QGuiApplication::clipboard()->setText(odd);
    id->selectAll();
    id->paste();
    QVERIFY(!rig.c.table.textCHNL().empty());
    QCOMPARE(QString::fromStdString(rig.c.table.textCHNL()), id->text());
    QVERIFY(id->text().contains(QString::fromUtf8("Ωмир 無線 📻")));
    QTest::mouseClick(child<QToolButton>(panel, "Data1Next"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(panel, "Data1Previous"), Qt::LeftButton);
    QCOMPARE(id->text(), QString::fromStdString(rig.c.table.textCHNL()));
}

// Next, Last and First must change the frequency the table and box show, while the board's
// data-write count stays where it was, so browsing never tunes.
void TestDialogs::navigationMovesTheCursorWithoutTuning() {
    Rig rig;
    rig.openTemplate();
    DatabasePanelWidget panel(rig.session, nullptr);
    auto* tag = child<QLineEdit>(panel, "TextFREQ");
    const auto writes = rig.board.dataWrites();
    const auto first = rig.c.table.TextFREQ();

    QTest::mouseClick(child<QToolButton>(panel, "Data1Next"), Qt::LeftButton);
    const auto second = rig.c.table.TextFREQ();
    QVERIFY(second != first);
    QCOMPARE(tag->text().toStdString(), second);
    QTest::mouseClick(child<QToolButton>(panel, "Data1Last"), Qt::LeftButton);
    QVERIFY(rig.c.table.TextFREQ() != second);
    QCOMPARE(tag->text().toStdString(), rig.c.table.TextFREQ());
    QTest::mouseClick(child<QToolButton>(panel, "Data1First"), Qt::LeftButton);
    QCOMPARE(tag->text().toStdString(), first);
    QCOMPARE(rig.board.dataWrites(), writes);
}

// The about box is a single child of the main window. Its minimum and maximum sizes are equal, so
// it is fixed at 7320 × 1995 twips. It has no frame buttons, and its single-shot Timer1 is set to
// 20 000 ms.
void TestDialogs::aboutBoxIsSingleAndKeepsItsTime() {
    QWidget mainWindow;
    mainWindow.show();
    AboutBox::showAbout(&mainWindow);
    auto boxes = mainWindow.findChildren<AboutBox*>();
    QCOMPARE(boxes.size(), 1);
    AboutBox* box = boxes.first();
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowTitle(), QString("About QLM 4.0"));
    QCOMPARE(box->minimumSize(), twipsSize(7320, 1995));
    QCOMPARE(box->maximumSize(), twipsSize(7320, 1995));
    QVERIFY(!(box->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(child<QLabel>(*box, "Label1")->text().startsWith("QLM"));
    QVERIFY(child<QLabel>(*box, "Label2")->text().contains("4.0"));
    QVERIFY(!child<QLabel>(*box, "Image1")->pixmap().isNull());
    auto* timer = box->findChild<QTimer*>("Timer1");
    QVERIFY(timer && timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), 20000);

    const int before = timer->remainingTime();
    QTest::qWait(80);
    AboutBox::showAbout(&mainWindow);
    QCOMPARE(mainWindow.findChildren<AboutBox*>().size(), 1);
    QCOMPARE(mainWindow.findChildren<AboutBox*>().first(), box);
    QVERIFY(timer->isActive());
    // After the 80 ms wait, remaining time must have fallen by at least 60 ms, allowing 20 ms
    // slack. A second showAbout therefore reused the box without restarting its timer.
    QVERIFY(timer->remainingTime() <= before - 60); // not restarted

    QPointer<AboutBox> watched(box);
    timer->setInterval(0); // let the 20 s pass at once
    timer->start();
    // A null QPointer shows the box was deleted when its timer fired, not merely hidden.
    QTRY_VERIFY(watched.isNull());
}

// Clicks on Label1 and inside Panel3D1 must leave the box open. A click at y = 0, above the panel,
// or at the last row, below it, deletes the box.
void TestDialogs::aboutBoxClosesOnlyOnItsStrips() {
    QWidget mainWindow;
    mainWindow.show();
    AboutBox::showAbout(&mainWindow);
    QPointer<AboutBox> box(mainWindow.findChild<AboutBox*>());
    QVERIFY(box);
    QTest::mouseClick(child<QLabel>(*box, "Label1"), Qt::LeftButton);
    QTest::mouseClick(child<QWidget>(*box, "Panel3D1"), Qt::LeftButton, {}, QPoint(40, 60));
    releaseDeleted();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QTest::mouseClick(box.data(), Qt::LeftButton, {}, QPoint(200, 0)); // the strip above the panel
    releaseDeleted();
    QVERIFY(box.isNull());

    AboutBox::showAbout(&mainWindow);
    box = mainWindow.findChild<AboutBox*>();
    QVERIFY(box);
    QTest::mouseClick(box.data(), Qt::LeftButton, {}, QPoint(200, box->height() - 1)); // the strip below
    releaseDeleted();
    QVERIFY(box.isNull());
}

// Two showHelp calls must leave one visible, top-level, non-modal window with read-only text.
void TestDialogs::helpShowsTheGuideInOneWindow() {
    QWidget mainWindow;
    mainWindow.show();
    HelpWindow::showHelp(&mainWindow);
    HelpWindow::showHelp(&mainWindow);
    const auto windows = mainWindow.findChildren<HelpWindow*>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first()->isVisible());
    QVERIFY(windows.first()->isWindow());
    QVERIFY(!windows.first()->isModal());
    auto* text = windows.first()->findChild<QPlainTextEdit*>();
    QVERIFY(text && text->isReadOnly());
    // The guide's chapters stand in the order the operator learns the program.
    const QString guide = text->toPlainText();
    qsizetype at = 0;
    for (const char* heading :
         {"CONTENTS", "FREQUENCY SETS", "CHANGING CHANNELS", "PRESETS, PRIORITY AND MEMO", "LOCKOUTS",
          "BANKS AND THE USE BANK SWITCH", "THE KEYPAD", "SPLIT TRANSMIT", "THE DATABASE CONTROL",
          "WORKING WITH BANKS", "MORE KEYPAD FEATURES", "SETTINGS", "EXAMPLE FREQUENCY LIST"}) {
        // Each heading must stand on a line of its own, after the previous one. at moves one past
        // each match, so for example CONTENTS found at 10 makes the next search start at 11. Only
        // the first heading is allowed a match at 0.
        const auto found = guide.indexOf(QString("\n%1\n").arg(heading), at);
        QVERIFY2(found > at || (at == 0 && found >= 0), heading);
        at = found + 1;
    }
    QVERIFY(guide.contains("27.255"));
}

// KeyTx gives transmit status only while it is held down, unless KeyLatch is checked; unchecking
// the latch returns the board to idle. Unplug toggles the no-board status. SignalHere pins a
// carrier to the code tuned when it is clicked: after 45, writing 46 reads idle and 45 reads
// signal again, and a second click clears the carrier.
void TestDialogs::boardWindowControlsDriveTheBoard() {
    Rig rig;
    BoardWindow window(rig.board, rig.session, nullptr);
    window.show();
    auto* keyTx = child<QPushButton>(window, "KeyTx");
    QCOMPARE(keyTx->accessibleName(), QString("Key TX"));
    auto poll = [&rig] { return int(rig.c.port.PollStatus()); };
    QCOMPARE(poll(), int(SimulatedBoard::kIdleStatus));

    QTest::mousePress(keyTx, Qt::LeftButton);
    QCOMPARE(poll(), int(kStatusTransmit));
    QTest::mouseRelease(keyTx, Qt::LeftButton);
    QCOMPARE(poll(), int(SimulatedBoard::kIdleStatus));
    auto* latch = child<QCheckBox>(window, "KeyLatch");
    QTest::mouseClick(latch, Qt::LeftButton);
    QTest::mouseClick(keyTx, Qt::LeftButton);
    QCOMPARE(poll(), int(kStatusTransmit));
    QTest::mouseClick(latch, Qt::LeftButton);
    QCOMPARE(poll(), int(SimulatedBoard::kIdleStatus));

    auto* unplug = child<QPushButton>(window, "Unplug");
    QTest::mouseClick(unplug, Qt::LeftButton);
    QCOMPARE(poll(), int(kStatusNoBoard));
    QTest::mouseClick(unplug, Qt::LeftButton);
    QCOMPARE(poll(), int(SimulatedBoard::kIdleStatus));

    // The carrier stays on the code tuned when it was pinned.
    rig.c.port.WriteCode(45);
    auto* signal = child<QPushButton>(window, "SignalHere");
    QTest::mouseClick(signal, Qt::LeftButton);
    QCOMPARE(poll(), int(kStatusSignal));
    rig.c.port.WriteCode(46);
    QCOMPARE(poll(), int(SimulatedBoard::kIdleStatus));
    rig.c.port.WriteCode(45);
    QCOMPARE(poll(), int(kStatusSignal));
    QTest::mouseClick(signal, Qt::LeftButton);
    QCOMPARE(poll(), int(SimulatedBoard::kIdleStatus));
}

// On LPT2, code 45 shows as "45" with its frequency and channel. The D0 to D7 labels describe its
// bits from the lowest up, so bits 0, 2, 3 and 5 are high.
void TestDialogs::boardWindowShowsTheLatchedCode() {
    Rig rig;
    BoardWindow window(rig.board, rig.session, nullptr);
    rig.c.state.PortBase = kLpt2Data;
    rig.c.port.WriteCode(45); // 0b00101101
    window.sync();
    QCOMPARE(child<QLabel>(window, "LatchedCode")->text(), QString("45"));
    QVERIFY(child<QLabel>(window, "CodeFrequency")->text().contains("27.255"));
    QVERIFY(child<QLabel>(window, "CodeFrequency")->text().contains("channel 23"));
    const char* expected[] = {"high", "low", "high", "high", "low", "high", "low", "low"}; // D0..D7
    for (int bit = 0; bit < 8; ++bit)
        QCOMPARE(
            child<QLabel>(window, QString("D%1").arg(bit).toLatin1().constData())->accessibleDescription(),
            QString(expected[bit]));
    QVERIFY(child<QGroupBox>(window, "DataLines")->title().contains("632"));
}

// While a Retry/Cancel question parented to the main window is open, the board window must still
// take a real click. The timer clicks Unplug after 50 ms, which must uncheck it and plug the board
// back in, and then closes the question so message returns.
void TestDialogs::boardWindowStaysUsableWhileAQuestionIsOpen() {
    Rig rig;
    QWidget mainWindow;
    mainWindow.show();
    BoardWindow window(rig.board, rig.session, &mainWindow);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    rig.board.setUnplugged(true);
    auto* unplug = child<QPushButton>(window, "Unplug");
    unplug->setChecked(true);

    // While the missing-board question waits, the operator plugs the board back in, then answers Retry.
    QtPrompter prompter;
    prompter.setParent(&mainWindow);
    QTimer::singleShot(50, &window, [&] {
        // Through the window system, where a modal box blocks the windows it governs.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          unplug->mapTo(&window, unplug->rect().center()));
        if (auto* box = QApplication::activeModalWidget())
            box->close();
    });
    prompter.message("QLM Can not find Hardware!", Buttons::RetryCancel, "QLM");
    QVERIFY(!unplug->isChecked());
    QVERIFY(!rig.board.unplugged());
}

void TestDialogs::aLongStoryWaitsBehindShowDetails() {
    QtPrompter prompter;
    QString text, details;
    bool detailsButton = false;
    // Runs inside the message box's modal loop, records its main and detailed text, looks for the
    // Show Details... button and accepts the box so the call returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        details = box->detailedText();
        for (auto* button : box->buttons())
            detailsButton = detailsButton || button->text() == QStringLiteral("Show Details...");
        box->accept();
    });
    prompter.messageWithDetails("12 rows are rejected:\nline 2\nand 11 more.", "line 2\nline 3\n");
    QCOMPARE(text, QStringLiteral("12 rows are rejected:\nline 2\nand 11 more."));
    QCOMPARE(details, QStringLiteral("line 2\nline 3\n"));
    QVERIFY(detailsButton);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
