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
    ui::MainWindow window{session, &board};

    template <typename T = QWidget> T* find(const char* name) {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
};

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
    std::function<void(Rig&)> act = {};
};

std::string latched(Rig& r) { return std::to_string(r.board.latched(kLpt1Data)); }
std::string shownTag(Rig& r) { return r.c.panel.Text1.get(); }
std::string caption(Rig& r) { return r.c.panel.KeyPadCAPTION.get(); }
std::string entry(Rig& r) { return r.c.panel.TextBuilder1.get(); }
std::string record(Rig& r) { return r.c.table.textASCII() + " " + r.c.table.TextFREQ(); }
std::string lastBox(Rig& r) { return r.prompter.texts().empty() ? "" : r.prompter.texts().back(); }
void none(Rig&) {}
void bankMode(Rig& r) { r.c.panel.check1.set(true); }
void keypadMode(Rig& r, std::string_view mode, const std::string& typed) {
    r.c.panel.KeyPadCAPTION.set(std::string(mode));
    r.c.panel.TextBuilder1.set(typed);
}
std::function<void(Rig&)> typeInto(const char* field, const char* text) {
    return [field, text](Rig& r) {
        auto* edit = r.find<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}
std::function<void(Rig&)> presets() {
    return [](Rig& r) {
        for (int n = 1; n <= 10; ++n)
            r.settings.WriteSetting("PRESETS", "PRESET_" + std::to_string(n), std::to_string(100 + n));
    };
}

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

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Rig> rig;

private slots:
    void init() { rig = std::make_unique<Rig>(); }
    void cleanup() { rig.reset(); }

    void controlAtItsPlaceWithItsText_data();
    void controlAtItsPlaceWithItsText();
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

void MainWindowTest::controlAtItsPlaceWithItsText_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");
    struct Row {
        const char* name;
        int left, top, width, height;
        const char* text;
        const char* spoken;
    };
    const Row rows[] = {
        {"Panel3D2", 120, 0, 6600, 1935, "", "Display"},
        {"Text5", 120, 120, 1332, 372, "MEGAHERTZ", "MEGAHERTZ"},
        {"Text1", 135, 360, 1356, 732, "QLM", "MEGAHERTZ"},
        {"Text6", 2280, 120, 972, 372, "CHANNEL", "CHANNEL"},
        {"Text2", 2280, 360, 855, 735, "4.0", "CHANNEL"},
        {"Text3", 3225, 405, 3165, 615, "DX ", "CHANNEL ID"},
        {"Text7", 3120, 1080, 1692, 300, "FREQUENCY SET", "FREQUENCY SET"},
        {"Text9", 4800, 1020, 1665, 420, "27 MHz PLL control", "FREQUENCY SET"},
        {"Text12", 120, 1200, 3012, 552, "STAND BY.....", "STATUS"},
        {"Text13", 3120, 1410, 1332, 288, "STATION L/O", "STATION L/O"},
        {"Text14", 4800, 1455, 1650, 375, "parallel port", "STATION L/O"},
        {"SSFrame1", 120, 1800, 6615, 1695, "", "Tuning"},
        {"Command2", 120, 120, 975, 975, "", "TUNE DOWN"},
        {"Command1", 1080, 120, 975, 975, "", "TUNE UP"},
        {"Command4", 2040, 120, 1095, 975, "S&CAN ", "SCAN"},
        {"Command3", 3120, 120, 1095, 975, "&SEEK", "SEEK"},
        {"Command5", 4200, 120, 1095, 495, "&LOCK", "LOCK"},
        {"Command6", 4200, 600, 1095, 495, "&UN LOCK", "UN LOCK"},
        {"SSPanel3", 5400, 240, 975, 855, "", "About QLM"},
        {"Label1", 120, 0, 735, 495, "QLM ", "QLM"},
        {"Label5", 360, 360, 255, 375, "4", "4"},
        {"label9a", 600, 480, 375, 495, "dx", "dx"},
        {"pre1BTN", 120, 1200, 255, 375, "&1", "1"},
        {"pre2BTN", 360, 1200, 255, 375, "&2", "2"},
        {"pre5BTN", 1080, 1200, 255, 375, "&5", "5"},
        {"pre9BTN", 2040, 1200, 255, 375, "&9", "9"},
        {"pre0BTN", 2280, 1200, 1335, 375, "PRIORITY ", "PRIORITY"},
        {"memoscan", 3600, 1200, 1455, 375, "MEMO SC&AN", "MEMO SCAN"},
        {"preMEMO", 5040, 1200, 1455, 375, "&MEMO", "MEMO"},
        {"Panel3D1", 120, 3600, 6615, 495, "", "Options"},
        {"check1", 240, 120, 1575, 255, "Use &BANK", "Use BANK"},
        {"check3", 2040, 120, 2055, 255, "Use LOC&KOUTS", "Use LOCKOUTS"},
        {"check2", 4320, 120, 2175, 255, "Use &PRIORITY", "Use PRIORITY"},
        {"SSFrame2", 120, 4080, 9750, 975, "", "Split transmit"},
        {"SSPanel1", 120, 240, 6615, 630, "", "TX frequency and split mode"},
        {"Label6", 120, 120, 1572, 252, "TX FREQUENCY", "TX FREQUENCY"},
        {"TX", 1680, 120, 1092, 432, "27.345", "TX FREQUENCY"},
        {"Label2", 2880, 120, 1215, 255, "SPLIT MODE", "SPLIT MODE"},
        {"SplitSTAT", 4200, 120, 1995, 435, "DISABLED", "SPLIT MODE"},
        {"OPTIONsplit1", 6840, 240, 1095, 255, "NORMAL", "NORMAL"},
        {"OPTIONsplit2", 6840, 600, 975, 255, "S P L I T", "SPLIT"},
        {"TransmitBTN", 8040, 240, 1575, 495, "RECEIVING", "RECEIVING"},
        {"Frame1", 6840, -105, 3015, 4215, "", "Keypad"},
        {"Combo1", 120, 120, 1812, 315, "27.555", "BANK LIST"},
        {"SSPanel2", 120, 480, 1815, 1575, "", "Keypad display"},
        {"KeyPadCAPTION", 120, 120, 1572, 372, "", "KEYPAD MODE"},
        {"TextBuilder1", 360, 495, 1095, 390, "", "KEYPAD ENTRY"},
        {"GroupChannel", 120, 1080, 612, 396, "128", "BANK SLOT"},
        {"Text10", 720, 1080, 972, 390, "BANK 1", "BANK"},
        {"TB1", 120, 2160, 612, 372, "1", "1"},
        {"TB3", 1320, 2160, 612, 372, "3", "3"},
        {"TB5", 720, 2520, 612, 372, "5", "5"},
        {"TB7", 120, 2880, 612, 372, "7", "7"},
        {"TBdot", 120, 3240, 612, 372, ".", "."},
        {"TB0", 720, 3240, 612, 372, "0", "0"},
        {"TBclr", 1320, 3240, 612, 372, "CLR", "CLR"},
        {"EnterBTN", 120, 3720, 1815, 375, "ENTER", "ENTER"},
        {"RecallBTN", 2040, 240, 855, 405, "RECALL", "RECALL"},
        {"BANKbtn", 2040, 720, 855, 390, "BANK", "BANK"},
        {"TXbtn", 2040, 1200, 855, 390, "TX", "TX"},
        {"TBenter", 2040, 1680, 855, 375, "RX", "RX"},
        {"StoreBTN", 2040, 2160, 855, 375, "STORE", "STORE"},
        {"AddComboBTN", 2040, 2520, 855, 375, "INSERT", "INSERT"},
        {"deleteBTN", 2040, 2880, 855, 375, "DELETE", "DELETE"},
        {"ImportBTN", 2040, 3240, 855, 375, "IMPORT", "IMPORT"},
        {"ALLclrBTN", 2040, 3720, 855, 375, "CANCEL", "CANCEL"},
        {"SSFrame3", 6840, 0, 3015, 4095, "", ""},
    };
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.left << r.top << r.width << r.height << QString::fromLatin1(r.text)
                              << QString::fromLatin1(r.spoken);
}

void MainWindowTest::controlAtItsPlaceWithItsText() {
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    QWidget* w = rig->find(QTest::currentDataTag());
    QVERIFY2(w, QTest::currentDataTag());
    QCOMPARE(w->geometry(), twipsRect(left, top, width, height));
    QCOMPARE(shownText(w), text);
    if (!spoken.isEmpty())
        QCOMPARE(w->accessibleName(), spoken);
}

void MainWindowTest::looksOfTheDisplay() {
    auto* text1 = rig->find<QLineEdit>("Text1");
    QCOMPARE(text1->palette().color(QPalette::Text), QColor(0, 255, 255));
    QCOMPARE(text1->palette().color(QPalette::Base), QColor(0, 0, 0));
    QCOMPARE(text1->font().pointSizeF(), 27.75);
    QCOMPARE(rig->find("Text12")->font().pointSizeF(), 19.5);
    const QString lcd = ui::Fonts::family(ui::Fonts::Face::Lcd);
    if (!lcd.isEmpty())
        QVERIFY(QFontInfo(text1->font()).family().startsWith(lcd));

    auto* caption = rig->find<QLineEdit>("Text5");
    QVERIFY(!caption->isEnabled());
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
    for (QAction* a : bar[0]->menu()->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(file, (QStringList{"PORT_MEN", "EXITmen", "-", "ImportChannelsMEN", "ExportChannelsMEN"}));
    QCOMPARE(rig->find<QAction>("ImportChannelsMEN")->text(), QStringLiteral("Import channels..."));
    QCOMPARE(rig->find<QAction>("ExportChannelsMEN")->text(), QStringLiteral("Export channels..."));

    // The board's window: checked while shown, whoever hides it.
    auto* boardItem = rig->window.findChild<QAction*>("BoardMEN");
    QVERIFY(boardItem->isCheckable());
    QVERIFY(bar[1]->menu()->actions().indexOf(boardItem) > 3);
    boardItem->trigger();
    QVERIFY(rig->find("BoardWindow")->isVisible());
    QVERIFY(boardItem->isChecked());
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
    QCOMPARE(w.size() + w.frameMargins(), twipsSize(width, height));
    QString marks;
    const char* names[] = {"MinimumMEN", "KeypadMEN", "EditTableMEN", "TXSplitMEN"};
    for (int i = 0; i < 4; ++i)
        marks +=
            w.findChild<QAction*>(QString::fromLatin1(names[i]))->isChecked() ? QChar("MKDS"[i]) : QChar('-');
    QCOMPARE(marks, checked);
    QCOMPARE(rig->find("Frame1")->isHidden(), !checked.contains('K'));
    QCOMPARE(rig->find("SSFrame3")->isHidden(), !checked.contains('D'));
}

void MainWindowTest::operatorsSizeStaysUnlessTheCommandSetsOne() {
    ui::MainWindow& w = rig->window;
    w.resize(500, 200);
    w.findChild<QAction*>("EditTableMEN")->trigger();
    w.findChild<QAction*>("KeypadMEN")->trigger();
    QCOMPARE(w.size(), QSize(500, 200));
    w.findChild<QAction*>("MinimumMEN")->trigger();
    QCOMPARE(w.size() + w.frameMargins(), twipsSize(6960, 4155));
}

void MainWindowTest::twipsToPixels() {
    const std::pair<int, int> cases[] = {{0, 0},     {7, 0},     {8, 1},  {135, 9},
                                         {1356, 90}, {-105, -7}, {-7, 0}, {-8, -1}};
    for (auto [twips, pixels] : cases)
        QCOMPARE(ui::px(twips), pixels);
}

void MainWindowTest::presetClickRecallsThePreset() {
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
    rig->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig->window));
    auto* text1 = rig->find<QLineEdit>("Text1");
    text1->setFocus();
    text1->selectAll();
    QTest::keyClicks(text1, "27.405");
    QCOMPARE(rig->c.panel.Text1.get(), std::string("27.405"));
    QCOMPARE(rig->board.latched(kLpt1Data), 0); // typing alone tunes nothing
    QTest::keyClick(text1, Qt::Key_Return);
    QCOMPARE(rig->board.latched(kLpt1Data), 30);
    QCOMPARE(rig->find<QLineEdit>("Text2")->text(), QString("40"));
    QCOMPARE(rig->find<QLineEdit>("Text3")->text(), QString("CB CH 40"));
    QCOMPARE(rig->window.windowTitle(), QString("QLM - 27.405"));
}

void MainWindowTest::frontPanelChangesReachTheWidgets() {
    FrontPanel& panel = rig->c.panel;
    for (int slot : {0, 1})
        rig->settings.WriteSetting("BANK 1", std::to_string(slot), slot == 0 ? "27.405" : "27.255");
    rig->c.state.BankName = "BANK 1";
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
    panel.HScroll1.set(1);
    rig->c.scanner.scanButton();
    auto* text1 = rig->find<QLineEdit>("Text1");
    auto* code = rig->find<QLineEdit>("textASCII");
    QVERIFY(rig->find("SSFrame3")->isHidden());
    for (int i = 0; i < 30; ++i)
        rig->session.tick();
    const QString tuned = QString::fromStdString(panel.Text1.get());
    QVERIFY(!tuned.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(text1->text(), tuned, 1000);
    QCOMPARE(rig->find<QLineEdit>("Text2")->text(), QString::fromStdString(panel.Text2.get()));
    // The title follows at its own, slower pace, and catches up too.
    QTRY_COMPARE_WITH_TIMEOUT(rig->window.windowTitle(), QString::fromStdString(panel.Caption.get()), 1000);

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

    rig->find<QAbstractButton>("check1")->click();
    QVERIFY(rig->c.panel.check1.checked());
    QVERIFY(rig->c.requests.bankRetune()); // the Use BANK click handler ran

    emit rig->find<QComboBox>("Combo1")->activated(1);
    QCOMPARE(rig->board.latched(kLpt1Data), 45);
    QCOMPARE(rig->find<QLineEdit>("GroupChannel")->text(), QString("1"));

    rig->find<QAbstractButton>("OPTIONsplit2")->click();
    QVERIFY(rig->c.panel.OPTIONsplit2.get());

    rig->find<QAbstractButton>("TB2")->click();
    rig->find<QAbstractButton>("TBdot")->click();
    QCOMPARE(rig->c.panel.TextBuilder1.get(), std::string("2."));
    QCOMPARE(rig->find<QLineEdit>("TextBuilder1")->text(), QString("2."));
}

void MainWindowTest::everyControlRunsItsOwnCommand_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kCommandRows)); ++i)
        QTest::newRow(kCommandRows[i].control) << i;
}

void MainWindowTest::everyControlRunsItsOwnCommand() {
    QFETCH(int, row);
    const CommandRow& r = kCommandRows[row];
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
        auto* control = rig->find<QAbstractButton>(r.control);
        QVERIFY(control);
        control->click();
    }
    QCOMPARE(QString::fromStdString(r.seen(*rig)), QString::fromStdString(r.expected));
}

void MainWindowTest::logoClickShowsAbout() {
    int shown = 0;
    QWidget parent;
    ui::LogoPanel logo(&parent, [&shown] { ++shown; });
    QTest::mouseClick(&logo, Qt::LeftButton, {}, QPoint(2, 50));
    QTest::mouseClick(logo.findChild<QWidget*>("Label1"), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(shown, 2);
    QTest::mouseClick(logo.findChild<QWidget*>("Label5"), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(logo.findChild<QWidget*>("label9a"), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(shown, 2);
}

void MainWindowTest::closingWritesTheSettingsButAnEndAtOnceDoesNot() {
    rig->c.state.CurCode = 30;
    rig->window.close();
    QCOMPARE(rig->settings.ReadSetting("CONFIG", "LAST_FREQ", "none", 20), std::string("30"));

    Rig other;
    other.c.programEnd.request();
    other.session.refresh();
    other.window.close();
    QCOMPARE(other.settings.ReadSetting("CONFIG", "LAST_FREQ", "none", 20), std::string("none"));
}

QTEST_MAIN(MainWindowTest)
void MainWindowTest::remoteControlShowsInTheWindowMenu() {
    QMenu* window = rig->window.findChild<QMenu*>("windowMenu");
    QVERIFY(!rig->window.findChild<QAction*>("RemoteMEN"));
    ui::RemoteServer server(rig->session);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    rig->window.showRemote(server);
    auto* item = rig->window.findChild<QAction*>("RemoteMEN");
    QVERIFY(item);
    // After everything else of the menu, the board's item included.
    QCOMPARE(window->actions().last(), item);
    QVERIFY(window->actions().indexOf(item) > window->actions().indexOf(rig->window.findChild<QAction*>("BoardMEN")));
    const QString where = QStringLiteral("127.0.0.1:%1").arg(server.port());
    QCOMPARE(item->text(), QStringLiteral("Remote control on %1, no clients").arg(where));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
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
    QCOMPARE(item->text(), QStringLiteral("Remote control on 0.0.0.0:%1, no clients: anyone at 0.0.0.0/0 can tune "
                                          "the radio: no password is set")
                               .arg(server.port()));
}

#include "tst_mainwindow.moc"
