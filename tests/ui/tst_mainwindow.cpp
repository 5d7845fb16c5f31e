/*
 * Tests the main window against a complete program on the simulated board. A fresh Rig per test
 * supplies the session, controller, settings and scripted prompter, and the window is built on
 * them. Changes set on the front panel model reach the widgets when session.refresh() runs, and
 * clicks, typing or combo choices on widgets reach the model, the board's latched code and the
 * settings. Table-driven tests pin each control's text and accessible name, each layout table's
 * geometry in twips, and each control's own command. Others cover menus, view sizes, fonts and
 * colours, closing the window, and the remote-control menu item.
 */
#include "cycle/Split.h"
#include "keypad/Keypad.h"
#include "port/SimulatedBoard.h"
#include "runtime/RemoteServer.h"
#include "runtime/Session.h"
#include "settings/SettingsFile.h"
#include "shell/Controller.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/Fonts.h"
#include "ui/Layouts.h"
#include "ui/LogoPanel.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTcpSocket>
#include <QtTest>

#include "SessionRig.h"

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

using namespace qlm;
using qlm::ui::twipsRect;
using qlm::ui::twipsSize;

namespace {

// A whole program on the simulated board, with a temporary settings file and a scripted prompter.
struct Rig : test::SessionRig {
    // The window is handed the simulated board, which lets its WINDOW menu offer the board's
    // window; menus() shows that a window built without it has that item disabled.
    ui::MainWindow window{session, &board};

    // Searches the whole window tree by object name. The result is null when nothing has that name
    // or the match is not a T, and tests check that with QVERIFY before using it.
    template <typename T = QWidget> T* find(const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
};

// The text a user sees depends on the widget kind; frames and panels fall through to an empty
// string, which is why their rows in controlShowsItsText_data expect "".
QString shownText(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    return {};
}

// A control of the window and what only its own command does. Each starts on the template table (records
// in rising frequency, codes falling), tuned to 27.255 (code 45); `act` is a click on the control unless
// the row says otherwise.
struct CommandRow {
    const char* control;
    std::function<void(Rig&)> setUp;
    std::function<std::string(Rig&)> seen;
    std::string expected;
    // When act is set it replaces the plain click; the test then shows the window first, because
    // typeInto needs keyboard focus.
    std::function<void(Rig&)> act = {};
};

// The code the board holds latched at kLpt1Data, as a string, so rows can compare tuning with what
// reached the hardware.
std::string latched(Rig& r) { return std::to_string(r.board.latched(kLpt1Data)); }
std::string shownTag(Rig& r) { return r.c.panel.Text1.get(); }
std::string caption(Rig& r) { return r.c.panel.KeyPadCAPTION.get(); }
std::string entry(Rig& r) { return r.c.panel.TextBuilder1.get(); }
// Code and frequency of the current record joined by a space; the BTNnew row expects a lone space,
// meaning both are empty.
std::string record(Rig& r) { return r.c.table.textASCII() + " " + r.c.table.TextFREQ(); }
// Takes the most recent prompter text, or "" when none was shown; the test calls forget() on the
// prompter just before acting.
std::string lastBox(Rig& r) { return r.prompter.texts().empty() ? "" : r.prompter.texts().back(); }
void none(Rig&) {}
// Ticks Use BANK on the panel model; the LOCK and UN LOCK rows start from it and read BankLock[0].
void bankMode(Rig& r) { r.c.panel.check1.set(true); }
// Puts the keypad straight into a mode with some digits already typed, without clicking keys, so
// CLR, CANCEL and ENTER have something to act on.
void keypadMode(Rig& r, std::string_view mode, const std::string& typed) {
    r.c.panel.KeyPadCAPTION.set(std::string(mode));
    r.c.panel.TextBuilder1.set(typed);
}
// selectAll makes the typed text replace what is shown. Typing alone tunes nothing (see
// typedTagAndEnterTunesIt), so the Return key is what commits.
std::function<void(Rig&)> typeInto(const char* field, const char* text) {
    return [field, text](Rig& r) {
        auto* edit = r.find<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}
// PRESET_1 to PRESET_10 hold 101 to 110, so each preset button latches a distinct code. pre0BTN
// latches 110, the tenth preset.
std::function<void(Rig&)> presets() {
    return [](Rig& r) {
        for (int n = 1; n <= 10; ++n)
            r.settings.WriteSetting("PRESETS", "PRESET_" + std::to_string(n), std::to_string(100 + n));
    };
}

// From 27.255, code 45, Command1 shows 27.265 and Command2 shows 27.245. Because codes fall as
// frequency rises, Data1Previous lands on 46 at 27.245 and Data1Next on 44 at 27.265. BTNsearch
// after MoveLast latches 0, the last record's code.
const CommandRow kCommandRows[] = {
    // The front panel.
    {"Command1", none, shownTag, "27.265"},
    {"Command2", none, shownTag, "27.245"},
    {"Command4", none, [](Rig& r) { return std::to_string(r.c.scanner.mode() == ScanMode::Scan); }, "1"},
    {"Command3", none, [](Rig& r) { return std::to_string(r.c.scanner.mode() == ScanMode::Seek); }, "1"},
    {"Command5", bankMode, [](Rig& r) { return r.c.state.BankLock[0]; }, "1"},
    {"Command6", bankMode, [](Rig& r) { return r.c.state.BankLock[0]; }, "0"},
    {"pre1BTN", presets(), latched, "101"},
    {"pre5BTN", presets(), latched, "105"},
    {"pre9BTN", presets(), latched, "109"},
    {"pre0BTN", presets(), latched, "110"},
    {"preMEMO", none, [](Rig& r) { return std::to_string(r.c.presets.memoArmed()); }, "1"},
    {"memoscan", none, [](Rig& r) { return std::to_string(r.c.scanner.mode() == ScanMode::MemoScan); }, "1"},
    {"TransmitBTN", none, [](Rig& r) { return r.c.panel.TransmitBTN.get(); },
     std::string(Split::kTransmitting)},
    {"Text1", none, latched, "30", typeInto("Text1", "27.405")},
    {"Text2", none, shownTag, "27.065", typeInto("Text2", "9")},
    // The keypad.
    {"RecallBTN", none, caption, std::string(Keypad::kRecall)},
    {"BANKbtn", none, caption, std::string(Keypad::kBank)},
    {"TXbtn", none, caption, std::string(Keypad::kTx)},
    {"TBenter", none, caption, std::string(Keypad::kRx)},
    {"StoreBTN", none, caption, std::string(Keypad::kStore)},
    {"AddComboBTN", none, caption, std::string(Keypad::kInsert)},
    {"deleteBTN", none, caption, std::string(Keypad::kDelete)},
    {"ImportBTN", none, entry, "27.255"},
    {"TBclr", [](Rig& r) { keypadMode(r, Keypad::kTx, "12"); },
     [](Rig& r) { return caption(r) + "|" + entry(r); }, std::string(Keypad::kTx) + "|"},
    {"ALLclrBTN", [](Rig& r) { keypadMode(r, Keypad::kTx, "12"); },
     [](Rig& r) { return caption(r) + "|" + entry(r); }, "|"},
    {"EnterBTN", [](Rig& r) { keypadMode(r, Keypad::kTx, "27.405"); },
     [](Rig& r) { return r.c.panel.TX.get(); }, "27.405"},
    {"TB0", none, entry, "0"},
    {"TB1", none, entry, "1"},
    {"TB2", none, entry, "2"},
    {"TB3", none, entry, "3"},
    {"TB4", none, entry, "4"},
    {"TB5", none, entry, "5"},
    {"TB6", none, entry, "6"},
    {"TB7", none, entry, "7"},
    {"TB8", none, entry, "8"},
    {"TB9", none, entry, "9"},
    {"TBdot", none, entry, "."},
    // The database panel.
    {"Data1First", none, record, "255 25.155"},
    {"Data1Previous", none, record, "46 27.245"},
    {"Data1Next", none, record, "44 27.265"},
    {"Data1Last", none, record, "0 27.705"},
    {"BTNnew", none, record, " "},
    {"BTNDelete", none, lastBox, "Delete this Record"},
    {"BTNsearch", [](Rig& r) { r.c.table.MoveLast(); }, latched, "0"},
    {"BTNload", none, [](Rig& r) { return std::to_string(r.prompter.dialogs.size()); }, "1"},
    {"TextFREQ", none, [](Rig& r) { return r.c.table.TextFREQ(); }, "27.999", typeInto("TextFREQ", "27.999")},
};

} // namespace

// init() and cleanup() run around every test function and every data row, so each starts with a
// new Rig and no state left over from the one before.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig;

private slots:
    void init() { rig = std::make_unique<Rig>(); }
    void cleanup() { rig.reset(); }

    void controlShowsItsText_data();
    void controlShowsItsText();
    void layoutTablesHoldTheWindow_data();
    void layoutTablesHoldTheWindow();
    void looksOfTheDisplay();
    void menus();
    void views_data();
    void views();
    void operatorsSizeStaysUnlessTheCommandSetsOne();
    void twipsToPixels();
    void presetClickRecallsThePreset();
    void typedTagAndEnterTunesIt();
    void frontPanelChangesReachTheWidgets();
    void refreshLeavesTypingAlone();
    void scanTicksReachTheDisplayWithinAFrameAndHiddenPanelsWhenShown();
    void operatorsChoicesReachTheFrontPanel();
    void everyControlRunsItsOwnCommand_data();
    void everyControlRunsItsOwnCommand();
    void logoClickShowsAbout();
    void closingWritesTheSettingsButAnEndAtOnceDoesNot();
    void remoteControlShowsInTheWindowMenu();
    void remoteControlBeyondThisMachineSaysWhoCanReachIt();
};

// The spoken column drops the & mnemonic and trailing spaces, so "S&CAN " is spoken "SCAN".
// Display fields such as Text1 and Text2 take the caption beside them, "MEGAHERTZ" and "CHANNEL",
// as their accessible name.
void MainWindowTest::controlShowsItsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");
    struct Row {
        const char* name;
        const char* text;
        const char* spoken;
    };
    const Row rows[] = {
        {"Panel3D2", "", "Display"},
        {"Text5", "MEGAHERTZ", "MEGAHERTZ"},
        {"Text1", "QLM", "MEGAHERTZ"},
        {"Text6", "CHANNEL", "CHANNEL"},
        {"Text2", "4.0", "CHANNEL"},
        {"Text3", "DX ", "CHANNEL ID"},
        {"Text7", "FREQUENCY SET", "FREQUENCY SET"},
        {"Text9", "27 MHz PLL control", "FREQUENCY SET"},
        {"Text12", "STAND BY.....", "STATUS"},
        {"Text13", "STATION L/O", "STATION L/O"},
        {"Text14", "parallel port", "STATION L/O"},
        {"SSFrame1", "", "Tuning"},
        {"Command2", "", "TUNE DOWN"},
        {"Command1", "", "TUNE UP"},
        {"Command4", "S&CAN ", "SCAN"},
        {"Command3", "&SEEK", "SEEK"},
        {"Command5", "&LOCK", "LOCK"},
        {"Command6", "&UN LOCK", "UN LOCK"},
        {"SSPanel3", "", "About QLM"},
        {"Label1", "QLM ", "QLM"},
        {"Label5", "4", "4"},
        {"label9a", "dx", "dx"},
        {"pre1BTN", "&1", "1"},
        {"pre2BTN", "&2", "2"},
        {"pre5BTN", "&5", "5"},
        {"pre9BTN", "&9", "9"},
        {"pre0BTN", "PRIORITY ", "PRIORITY"},
        {"memoscan", "MEMO SC&AN", "MEMO SCAN"},
        {"preMEMO", "&MEMO", "MEMO"},
        {"Panel3D1", "", "Options"},
        {"check1", "Use &BANK", "Use BANK"},
        {"check3", "Use LOC&KOUTS", "Use LOCKOUTS"},
        {"check2", "Use &PRIORITY", "Use PRIORITY"},
        {"SSFrame2", "", "Split transmit"},
        {"SSPanel1", "", "TX frequency and split mode"},
        {"Label6", "TX FREQUENCY", "TX FREQUENCY"},
        {"TX", "27.345", "TX FREQUENCY"},
        {"Label2", "SPLIT MODE", "SPLIT MODE"},
        {"SplitSTAT", "DISABLED", "SPLIT MODE"},
        {"OPTIONsplit1", "NORMAL", "NORMAL"},
        {"OPTIONsplit2", "S P L I T", "SPLIT"},
        {"TransmitBTN", "RECEIVING", "RECEIVING"},
        {"Frame1", "", "Keypad"},
        {"Combo1", "27.555", "BANK LIST"},
        {"SSPanel2", "", "Keypad display"},
        {"KeyPadCAPTION", "", "KEYPAD MODE"},
        {"TextBuilder1", "", "KEYPAD ENTRY"},
        {"GroupChannel", "128", "BANK SLOT"},
        {"Text10", "BANK 1", "BANK"},
        {"TB1", "1", "1"},
        {"TB3", "3", "3"},
        {"TB5", "5", "5"},
        {"TB7", "7", "7"},
        {"TBdot", ".", "."},
        {"TB0", "0", "0"},
        {"TBclr", "CLR", "CLR"},
        {"EnterBTN", "ENTER", "ENTER"},
        {"RecallBTN", "RECALL", "RECALL"},
        {"BANKbtn", "BANK", "BANK"},
        {"TXbtn", "TX", "TX"},
        {"TBenter", "RX", "RX"},
        {"StoreBTN", "STORE", "STORE"},
        {"AddComboBTN", "INSERT", "INSERT"},
        {"deleteBTN", "DELETE", "DELETE"},
        {"ImportBTN", "IMPORT", "IMPORT"},
        {"ALLclrBTN", "CANCEL", "CANCEL"},
        {"SSFrame3", "", ""},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.text) << QString::fromLatin1(r.spoken);
}

void MainWindowTest::controlShowsItsText() {
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    // Each data tag is an object name, so the row's name alone finds the widget.
    QWidget* w = rig->find(QTest::currentDataTag());
    QVERIFY2(w, QTest::currentDataTag());
    QCOMPARE(shownText(w), text);
    // An empty spoken value, as for SSFrame3, skips the accessible-name check.
    if (!spoken.isEmpty())
        QCOMPARE(w->accessibleName(), spoken);
}

void MainWindowTest::layoutTablesHoldTheWindow_data() {
    QTest::addColumn<int>("table");
    // One data row per layout table, named after its container.
    for (std::size_t i = 0; i < ui::layout::kAll.size(); ++i)
        QTest::newRow(std::string(ui::layout::kAll[i].container).c_str()) << static_cast<int>(i);
}

// Each table is what the window shows: its controls are the container's named children, each at its place,
// named for assistive technology, inside the container unless the table says it is clipped, and two
// overlap exactly where the table says so.
void MainWindowTest::layoutTablesHoldTheWindow() {
    QFETCH(int, table);
    const ui::Layout& layout = ui::layout::kAll[static_cast<std::size_t>(table)];
    auto* container = rig->find(std::string(layout.container).c_str());
    QVERIFY(container);
    // A table with a width gives its own area in twips; with width 0 the container's current
    // rectangle is the bound instead.
    const QRect area = layout.width > 0 ? twipsRect(0, 0, layout.width, layout.height) : container->rect();

    QStringList names;
    QList<QWidget*> controls;
    // Each spot must be a unique name and a direct child of the container. It must sit exactly at
    // its twips rectangle and carry an accessible name. The != test means an unclipped spot must
    // fit inside the area and a clipped one must stick out of it.
    for (const ui::Spot& s : layout.spots) {
        const QString name = QString::fromLatin1(s.name.data(), static_cast<qsizetype>(s.name.size()));
        QVERIFY2(!names.contains(name), qPrintable(name));
        names << name;
        auto* w = container->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->geometry(), twipsRect(s.left, s.top, s.width, s.height));
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(name));
        QVERIFY2(area.contains(w->geometry()) != s.clipped, qPrintable(name));
        controls << w;
    }
    // The check also runs the other way: every named direct child must appear in the table, apart
    // from Qt's own "qt_" children.
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QStringLiteral("qt_")))
            QVERIFY2(names.contains(child->objectName()), qPrintable(child->objectName()));

    // A spot's overlaps field is a space-separated list of names; marks(a, b) asks whether a lists
    // b.
    auto marks = [&](std::size_t a, std::size_t b) {
        const QStringList listed =
            QString::fromLatin1(layout.spots[a].overlaps.data(),
                                static_cast<qsizetype>(layout.spots[a].overlaps.size()))
                .split(u' ', Qt::SkipEmptyParts);
        return listed.contains(names[static_cast<qsizetype>(b)]);
    };
    // Each pair is visited once. Their rectangles must intersect exactly when either one lists the
    // other, so one mention is enough.
    for (std::size_t a = 0; a < layout.spots.size(); ++a)
        for (std::size_t b = a + 1; b < layout.spots.size(); ++b) {
            const bool overlap = controls[static_cast<qsizetype>(a)]->geometry().intersects(
                controls[static_cast<qsizetype>(b)]->geometry());
            QVERIFY2(overlap == (marks(a, b) || marks(b, a)),
                     qPrintable(names[static_cast<qsizetype>(a)] + u' ' + names[static_cast<qsizetype>(b)]));
        }
}

void MainWindowTest::looksOfTheDisplay() {
    auto* text1 = rig->find<QLineEdit>("Text1");
    QCOMPARE(text1->palette().color(QPalette::Text), QColor(0, 255, 255));
    QCOMPARE(text1->palette().color(QPalette::Base), QColor(0, 0, 0));
    QCOMPARE(text1->font().pointSizeF(), 27.75);
    QCOMPARE(rig->find("Text12")->font().pointSizeF(), 19.5);
    const QString lcd = ui::Fonts::family(ui::Fonts::Face::Lcd);
    // The font-family check runs only when Fonts supplies an LCD family.
    if (!lcd.isEmpty())
        QVERIFY(QFontInfo(text1->font()).family().startsWith(lcd));

    auto* caption = rig->find<QLineEdit>("Text5");
    QVERIFY(!caption->isEnabled());
    // Text5 is disabled, so its grey is looked up in the Disabled colour group.
    QCOMPARE(caption->palette().color(QPalette::Disabled, QPalette::Text), QColor(192, 192, 192));
    QCOMPARE(rig->find("Text9")->palette().color(QPalette::Text), QColor(0, 128, 128));
    QCOMPARE(rig->find("check1")->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(rig->find("Label1")->palette().color(QPalette::WindowText), QColor(128, 0, 0));

    // The window's font reaches the controls that name none, such as the digit keys.
    const QFont keyFont = rig->find("TB7")->font();
    QCOMPARE(keyFont.pointSizeF(), 9.75);
    QVERIFY(keyFont.bold());
    QCOMPARE(keyFont.family(), ui::Fonts::font(ui::Fonts::Face::Serif, 9.75).family());
}

void MainWindowTest::menus() {
    // The menu bar must hold exactly FILE, WINDOW and HELP in that order; items[].menu indexes
    // into this list.
    const QList<QAction*> bar = rig->window.menuBar()->actions();
    QStringList titles;
    for (QAction* a : bar)
        titles << a->text();
    QCOMPARE(titles, (QStringList{"&FILE", "WINDOW", "HELP"}));

    struct Item {
        int menu;
        const char* name;
        const char* text;
        bool checkable;
        bool checked;
    };
    const Item items[] = {
        {0, "PORT_MEN", "Settings", false, false},
        {0, "EXITmen", "E&XIT", false, false},
        {1, "MinimumMEN", "Minimum", true, false},
        {1, "KeypadMEN", "Keypad", true, true},
        {1, "EditTableMEN", "DataBase Control", true, false},
        {1, "TXSplitMEN", "RX/TX Split", true, false},
        {2, "about_men", "About QLM", false, false},
        {2, "help_Commands", "Help", false, false},
    };
    // Each item is looked up by name and must sit in its menu with the given text and check state
    // and no shortcut. Only Keypad starts checked.
    for (const Item& item : items) {
        auto* action = rig->window.findChild<QAction*>(QString::fromLatin1(item.name));
        QVERIFY2(action, item.name);
        QCOMPARE(action->text(), QString::fromLatin1(item.text));
        QVERIFY(bar[item.menu]->menu()->actions().contains(action));
        QCOMPARE(action->isCheckable(), item.checkable);
        QCOMPARE(action->isChecked(), item.checked);
        QVERIFY(action->shortcut().isEmpty());
    }

    // Ours come after the specified items and a separator.
    QStringList file;
    // Separators are written as "-", so the expected list shows the two channel items after a
    // separator that follows EXIT.
    for (QAction* a : bar[0]->menu()->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(file, (QStringList{"PORT_MEN", "EXITmen", "-", "ImportChannelsMEN", "ExportChannelsMEN"}));
    QCOMPARE(rig->find<QAction>("ImportChannelsMEN")->text(), QStringLiteral("Import channels..."));
    QCOMPARE(rig->find<QAction>("ExportChannelsMEN")->text(), QStringLiteral("Export channels..."));

    // The board's window: checked while shown, whoever hides it.
    auto* boardItem = rig->window.findChild<QAction*>("BoardMEN");
    QVERIFY(boardItem->isCheckable());
    // At least four actions must come before the board's item in WINDOW.
    QVERIFY(bar[1]->menu()->actions().indexOf(boardItem) > 3);
    boardItem->trigger();
    QVERIFY(rig->find("BoardWindow")->isVisible());
    QVERIFY(boardItem->isChecked());
    // Closing the board window itself, not through the menu, still unchecks the item; the two
    // triggers after that show it and hide it again.
    rig->find("BoardWindow")->close();
    QVERIFY(!boardItem->isChecked());
    boardItem->trigger();
    boardItem->trigger();
    QVERIFY(!rig->find("BoardWindow")->isVisible());
    // On a real port there is no board to show.
    ui::MainWindow onRealPort(rig->session);
    QVERIFY(!onRealPort.findChild<QAction*>("BoardMEN")->isEnabled());
}

void MainWindowTest::views_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("checked"); // M K D S for the four items, '-' unchecked
    // Sizes are the window's outer size in twips, frame included. "split" grows the height from
    // 4755 to 5775 and checks S; "split twice" returns to 4755 with S cleared. Minimum gives 6960
    // by 4155, and repeating it restores 10080 by 4755.
    QTest::newRow("split") << QStringList{"TXSplitMEN"} << 10080 << 5775 << "-K-S";
    QTest::newRow("split twice") << QStringList{"TXSplitMEN", "TXSplitMEN"} << 10080 << 4755 << "-K--";
    QTest::newRow("split then minimum") << QStringList{"TXSplitMEN", "MinimumMEN"} << 6960 << 4155 << "MK--";
    QTest::newRow("minimum twice") << QStringList{"TXSplitMEN", "MinimumMEN", "MinimumMEN"} << 10080 << 4755
                                   << "-K--";
    QTest::newRow("minimum then database")
        << QStringList{"MinimumMEN", "EditTableMEN"} << 10080 << 4755 << "--D-";
    QTest::newRow("split keeps its height")
        << QStringList{"TXSplitMEN", "EditTableMEN", "KeypadMEN"} << 10080 << 5775 << "-K-S";
    QTest::newRow("minimum to split") << QStringList{"MinimumMEN", "TXSplitMEN"} << 10080 << 5775 << "-K-S";
}

void MainWindowTest::views() {
    QFETCH(QStringList, commands);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, checked);
    ui::MainWindow& w = rig->window;
    for (const QString& name : commands)
        w.findChild<QAction*>(name)->trigger();
    // Adding frameMargins() compares the framed outer size, the size the twips figures describe.
    QCOMPARE(w.size() + w.frameMargins(), twipsSize(width, height));
    QString marks;
    const char* names[] = {"MinimumMEN", "KeypadMEN", "EditTableMEN", "TXSplitMEN"};
    for (int i = 0; i < 4; ++i)
        marks +=
            w.findChild<QAction*>(QString::fromLatin1(names[i]))->isChecked() ? QChar("MKDS"[i]) : QChar('-');
    QCOMPARE(marks, checked);
    // The keypad frame is shown exactly when K is checked, and the database frame SSFrame3 exactly
    // when D is.
    QCOMPARE(rig->find("Frame1")->isHidden(), !checked.contains('K'));
    QCOMPARE(rig->find("SSFrame3")->isHidden(), !checked.contains('D'));
}

void MainWindowTest::operatorsSizeStaysUnlessTheCommandSetsOne() {
    ui::MainWindow& w = rig->window;
    // A size set by the operator survives the DataBase and Keypad toggles, while Minimum replaces
    // it with its own 6960 by 4155 twips.
    w.resize(500, 200);
    w.findChild<QAction*>("EditTableMEN")->trigger();
    w.findChild<QAction*>("KeypadMEN")->trigger();
    QCOMPARE(w.size(), QSize(500, 200));
    w.findChild<QAction*>("MinimumMEN")->trigger();
    QCOMPARE(w.size() + w.frameMargins(), twipsSize(6960, 4155));
}

void MainWindowTest::twipsToPixels() {
    // The cases fix rounding to the nearest pixel, symmetric about zero. 7 twips gives 0 and 8
    // gives 1; -7 gives 0 and -8 gives -1.
    const std::pair<int, int> cases[] = {{0, 0},     {7, 0},     {8, 1},  {135, 9},
                                         {1356, 90}, {-105, -7}, {-7, 0}, {-8, -1}};
    for (auto [twips, pixels] : cases)
        QCOMPARE(ui::px(twips), pixels);
}

void MainWindowTest::presetClickRecallsThePreset() {
    // Preset 3 holds code 45 and the template table is opened first. The click latches 45 and
    // shows 27.255 on channel 23, both in the panel model and in the widgets.
    rig->settings.WriteSetting("PRESETS", "PRESET_3", "45");
    rig->openTemplate();
    rig->find<QAbstractButton>("pre3BTN")->click();
    QCOMPARE(rig->board.latched(kLpt1Data), 45);
    QCOMPARE(rig->c.panel.Text1.get(), std::string("27.255"));
    QCOMPARE(rig->find<QLineEdit>("Text1")->text(), QString("27.255"));
    QCOMPARE(rig->find<QLineEdit>("Text2")->text(), QString("23"));
}

void MainWindowTest::typedTagAndEnterTunesIt() {
    rig->openTemplate();
    // Keyboard focus needs an exposed window, so it is shown and waited for before typing.
    rig->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig->window));
    auto* text1 = rig->find<QLineEdit>("Text1");
    text1->setFocus();
    text1->selectAll();
    QTest::keyClicks(text1, "27.405");
    // Each keystroke updates the model's Text1 at once, but the board stays at 0 until Return.
    // Return then tunes 27.405: code 30, channel 40, ID "CB CH 40" and the window title.
    QCOMPARE(rig->c.panel.Text1.get(), std::string("27.405"));
    QCOMPARE(rig->board.latched(kLpt1Data), 0); // typing alone tunes nothing
    QTest::keyClick(text1, Qt::Key_Return);
    QCOMPARE(rig->board.latched(kLpt1Data), 30);
    QCOMPARE(rig->find<QLineEdit>("Text2")->text(), QString("40"));
    QCOMPARE(rig->find<QLineEdit>("Text3")->text(), QString("CB CH 40"));
    QCOMPARE(rig->window.windowTitle(), QString("QLM - 27.405"));
}

void MainWindowTest::frontPanelChangesReachTheWidgets() {
    // Everything here is set on the model only; session.refresh() is what carries it to the
    // widgets checked below.
    FrontPanel& panel = rig->c.panel;
    for (int slot : {0, 1})
        rig->settings.WriteSetting("BANK 1", std::to_string(slot), slot == 0 ? "27.405" : "27.255");
    rig->c.state.BankName = "BANK 1";
    // comboGROUP fills Combo1 from BANK 1: 100 entries, with slot 1 holding 27.255 as written
    // above.
    rig->c.bank.comboGROUP();
    panel.Text12.set("SCAN");
    panel.check3.set(true);
    panel.Command4.set("S&CAN ON");
    panel.presetFont[4].set(kPresetFontMarked);
    panel.OPTIONsplit2.set(true);
    panel.TransmitBTN.set("T X  ACTIVE");
    rig->session.refresh();

    QCOMPARE(rig->find<QLineEdit>("Text12")->text(), QString("SCAN"));
    QVERIFY(rig->find<QAbstractButton>("check3")->isChecked());
    QCOMPARE(rig->find<QAbstractButton>("Command4")->text(), QString("S&CAN ON"));
    // The accessible name follows the changed text with its mnemonic stripped: "S&CAN ON" is
    // spoken "SCAN ON".
    QCOMPARE(rig->find<QAbstractButton>("Command4")->accessibleName(), QString("SCAN ON"));
    QCOMPARE(rig->find("pre4BTN")->font().pointSizeF(), kPresetFontMarked);
    QVERIFY(rig->find<QAbstractButton>("OPTIONsplit2")->isChecked());
    QVERIFY(!rig->find<QAbstractButton>("OPTIONsplit1")->isChecked());
    QCOMPARE(rig->find<QAbstractButton>("TransmitBTN")->text(), QString("T X  ACTIVE"));
    auto* combo = rig->find<QComboBox>("Combo1");
    QCOMPARE(combo->count(), 100);
    QCOMPARE(combo->itemText(1), QString("27.255"));
}

void MainWindowTest::refreshLeavesTypingAlone() {
    // The cursor is moved into the middle of typed text before refresh(). The field must keep both
    // the text and the cursor rather than be overwritten from the model.
    auto* text1 = rig->find<QLineEdit>("Text1");
    text1->clear();
    QTest::keyClicks(text1, "27.4");
    text1->setCursorPosition(2);
    rig->c.panel.Text12.set("SEEK");
    rig->session.refresh();
    QCOMPARE(text1->text(), QString("27.4"));
    QCOMPARE(text1->cursorPosition(), 2);
}

// A scan changes the display on every tick; the window shows it at most once a frame, but always catches up,
// and a panel hidden meanwhile shows the current record as soon as its view is chosen.
void MainWindowTest::scanTicksReachTheDisplayWithinAFrameAndHiddenPanelsWhenShown() {
    rig->openTemplate();
    FrontPanel& panel = rig->c.panel;
    // HScroll1 is set before scanButton() starts the scan, and the 30 ticks are driven directly
    // rather than by a timer.
    panel.HScroll1.set(1);
    rig->c.scanner.scanButton();
    auto* text1 = rig->find<QLineEdit>("Text1");
    auto* code = rig->find<QLineEdit>("textASCII");
    QVERIFY(rig->find("SSFrame3")->isHidden());
    for (int i = 0; i < 30; ++i)
        rig->session.tick();
    const QString tuned = QString::fromStdString(panel.Text1.get());
    QVERIFY(!tuned.isEmpty());
    // QTRY waits up to a second because the window repaints the display at frame pace, not on each
    // tick.
    QTRY_COMPARE_WITH_TIMEOUT(text1->text(), tuned, 1000);
    QCOMPARE(rig->find<QLineEdit>("Text2")->text(), QString::fromStdString(panel.Text2.get()));
    // The title follows at its own, slower pace, and catches up too.
    QTRY_COMPARE_WITH_TIMEOUT(rig->window.windowTitle(), QString::fromStdString(panel.Caption.get()), 1000);

    // The database panel stayed hidden during the scan. Showing it must put the current record
    // there at once, without waiting, matching the tuned frequency.
    rig->window.findChild<QAction*>("EditTableMEN")->trigger();
    QCOMPARE(code->text(), QString::fromStdString(rig->c.table.textASCII()));
    QCOMPARE(rig->find<QLineEdit>("TextFREQ")->text(), tuned);
}

void MainWindowTest::operatorsChoicesReachTheFrontPanel() {
    rig->openTemplate();
    for (int slot : {0, 1})
        rig->settings.WriteSetting("BANK 1", std::to_string(slot), slot == 0 ? "27.405" : "27.255");
    rig->c.state.BankName = "BANK 1";
    rig->c.bank.comboGROUP();
    rig->session.refresh();

    // check1 is clicked after refresh() has filled Combo1. The click must both tick the model and
    // raise the bank retune request.
    rig->find<QAbstractButton>("check1")->click();
    QVERIFY(rig->c.panel.check1.checked());
    QVERIFY(rig->c.requests.bankRetune()); // the Use BANK click handler ran

    // activated is emitted directly because only a user's choice emits it and setCurrentIndex does
    // not. Slot 1 is 27.255, so code 45 latches and the slot field shows 1.
    emit rig->find<QComboBox>("Combo1")->activated(1);
    QCOMPARE(rig->board.latched(kLpt1Data), 45);
    QCOMPARE(rig->find<QLineEdit>("GroupChannel")->text(), QString("1"));

    rig->find<QAbstractButton>("OPTIONsplit2")->click();
    QVERIFY(rig->c.panel.OPTIONsplit2.get());

    // Keypad digits append to the entry: 2 then dot gives "2.", in the model and on screen.
    rig->find<QAbstractButton>("TB2")->click();
    rig->find<QAbstractButton>("TBdot")->click();
    QCOMPARE(rig->c.panel.TextBuilder1.get(), std::string("2."));
    QCOMPARE(rig->find<QLineEdit>("TextBuilder1")->text(), QString("2."));
}

void MainWindowTest::everyControlRunsItsOwnCommand_data() {
    // One data row per CommandRow, tagged by its control's name.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kCommandRows)); ++i)
        QTest::newRow(kCommandRows[i].control) << i;
}

void MainWindowTest::everyControlRunsItsOwnCommand() {
    QFETCH(int, row);
    const CommandRow& r = kCommandRows[row];
    // Every row starts from the same point: template table, tuned to 27.255, empty keypad entry.
    // Then setUp, refresh and forget run before the action, so seen only reflects that one
    // command.
    rig->openTemplate();
    rig->typeFrequency("27.255");
    rig->c.panel.TextBuilder1.set("");
    r.setUp(*rig);
    rig->session.refresh();
    rig->prompter.forget();
    if (r.act) {
        rig->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rig->window));
        r.act(*rig);
    } else {
        // Rows without act must name a button; a missing or non-button control fails here.
        auto* control = rig->find<QAbstractButton>(r.control);
        QVERIFY(control);
        control->click();
    }
    QCOMPARE(QString::fromStdString(r.seen(*rig)), QString::fromStdString(r.expected));
}

void MainWindowTest::logoClickShowsAbout() {
    int shown = 0;
    QWidget parent;
    // The callback only counts calls. Clicks on the panel and on Label1 open About, while clicks
    // on Label5 and label9a leave the count at 2.
    ui::LogoPanel logo(&parent, [&shown] { ++shown; });
    QTest::mouseClick(&logo, Qt::LeftButton, {}, QPoint(2, 50));
    QTest::mouseClick(logo.findChild<QWidget*>("Label1"), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(shown, 2);
    QTest::mouseClick(logo.findChild<QWidget*>("Label5"), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(logo.findChild<QWidget*>("label9a"), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(shown, 2);
}

void MainWindowTest::closingWritesTheSettingsButAnEndAtOnceDoesNot() {
    // With CurCode at 30, closing the window writes LAST_FREQ as "30".
    rig->c.state.CurCode = 30;
    rig->window.close();
    QCOMPARE(rig->settings.ReadSetting("CONFIG", "LAST_FREQ", "none", 20), std::string("30"));

    // A second Rig has its program end requested and refreshed before the close. LAST_FREQ then
    // reads back the default "none", so that close wrote nothing.
    Rig other;
    other.c.programEnd.request();
    other.session.refresh();
    other.window.close();
    QCOMPARE(other.settings.ReadSetting("CONFIG", "LAST_FREQ", "none", 20), std::string("none"));
}

QTEST_MAIN(MainWindowTest)
void MainWindowTest::remoteControlShowsInTheWindowMenu() {
    // The remote item exists only after showRemote(); the server listens on a port chosen by the
    // system, because port 0 is passed.
    QMenu* window = rig->window.findChild<QMenu*>("windowMenu");
    QVERIFY(!rig->window.findChild<QAction*>("RemoteMEN"));
    ui::RemoteServer server(rig->session);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    rig->window.showRemote(server);
    auto* item = rig->window.findChild<QAction*>("RemoteMEN");
    QVERIFY(item);
    // After everything else of the menu, the board's item included.
    QCOMPARE(window->actions().last(), item);
    QVERIFY(window->actions().indexOf(item) >
            window->actions().indexOf(rig->window.findChild<QAction*>("BoardMEN")));
    const QString where = QStringLiteral("127.0.0.1:%1").arg(server.port());
    QCOMPARE(item->text(), QStringLiteral("Remote control on %1, no clients").arg(where));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    // QTRY is needed because connections arrive through the event loop. The text moves to "1
    // client" and back to "no clients" after abort().
    QTRY_COMPARE(item->text(), QStringLiteral("Remote control on %1, 1 client").arg(where));
    client.abort();
    QTRY_COMPARE(item->text(), QStringLiteral("Remote control on %1, no clients").arg(where));
}

void MainWindowTest::remoteControlBeyondThisMachineSaysWhoCanReachIt() {
    remote::RemoteAccess access;
    std::string problem;
    access.allow = *remote::AllowList::parse("0.0.0.0/0", problem);
    ui::RemoteServer server(rig->session, access);
    QVERIFY(server.listen(QHostAddress::AnyIPv4, 0));
    rig->window.showRemote(server);
    auto* item = rig->window.findChild<QAction*>("RemoteMEN");
    QVERIFY(item);
    QCOMPARE(item->text(),
             QStringLiteral("Remote control on 0.0.0.0:%1, no clients: anyone at 0.0.0.0/0 can tune "
                            "the radio: no password is set")
                 .arg(server.port()));
}

#include "tst_mainwindow.moc"
