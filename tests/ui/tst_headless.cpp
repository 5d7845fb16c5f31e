/*
 * Builds the whole headless program by hand on a simulated board and drives it through the Qt
 * event loop. The template database is copied into a temporary directory, and a settings file
 * points at it. A signal spy counts the cycle timer's ticks while the board is unplugged and
 * plugged back in. The prompter's log stream records what the operator is told.
 */
#include "activity/Recording.h"
#include "core/Clock.h"
#include "port/SimulatedBoard.h"
#include "runtime/Headless.h"
#include "runtime/Session.h"
#include "settings/SettingsFile.h"
#include "shell/Controller.h"
#include "shell/ControllerParts.h"
#include "shell/HeadlessPrompter.h"
#include "support/TempDir.h"

#include <QSignalSpy>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sstream>

// The program without a window on the simulated board: the board unplugged stops the cycle for a second at a
// time rather than polling a thousand times a second, said once and again when the board is back; a stop
// writes [CONFIG].
class HeadlessTest : public QObject {
    Q_OBJECT
private slots:
    void aMissingBoardIsPolledEverySecondAndToldOnce() {
        using namespace qlm;
        test::TempDir dir;
        const auto table = dir.file("QLM4.mdb");
        std::filesystem::copy_file(test::templateDatabase(), table);
        const auto ini =
            dir.write("QLM4.INI", "[CONFIG]\nLPT_PORT=True\nSCAN_SPEED=50\nLAST_FREQ=30\nMDB Filename=" +
                                      table.string() + "\n[BANK 1]\n0=27.405\n");
        SimulatedBoard board;
        SettingsFile settings(ini);
        std::ostringstream log;
        HeadlessPrompter prompter(log, "");
        SteadyClock clock;
        ControllerParts parts(board, settings, prompter, clock);
        Controller controller(parts);
        ui::Session session(controller);
        controller.load();
        activity::Recording recording(controller, prompter, settings);
        ui::Headless program(controller, session, prompter, recording);
        // Counts each timeout of the cycle timer; the polling checks below compare these counts,
        // not elapsed time.
        QSignalSpy ticks(&program.cycleTimer(), &ui::CycleTimer::timeout);

        program.start();
        QTRY_VERIFY(ticks.count() > 20);
        QCOMPARE(log.str(), "");
        board.setUnplugged(true);
        QTRY_VERIFY(!program.cycleTimer().isActive());
        // The count is taken once the timer has stopped. 300 ms with no new tick shows the pause
        // is real, and within two seconds exactly one poll must follow.
        const int before = ticks.count();
        QTest::qWait(300);
        QCOMPARE(ticks.count(), before);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() > before, 2000);
        // One poll, then a second's wait again.
        QTRY_VERIFY(!program.cycleTimer().isActive());
        // A second 300 ms of silence shows the poll set up another one-second pause instead of
        // going back to fast cycling.
        QTest::qWait(300);
        QCOMPARE(ticks.count(), before + 1);
        QCOMPARE(log.str(), "qlm: QLM Can not find Hardware! Trying again every second.\n");

        board.setUnplugged(false);
        // More than twenty further ticks within three seconds means fast cycling has resumed.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() > before + 20, 3000);
        QCOMPARE(log.str(), "qlm: QLM Can not find Hardware! Trying again every second.\n"
                            "qlm: The board answers again.\n");

        // The file is emptied first, so the two reads below can only pass if stop() writes
        // [CONFIG] out afresh.
        std::ofstream(ini, std::ios::trunc) << "";
        program.stop();
        QVERIFY(!program.cycleTimer().isActive());
        QVERIFY(settings.ReadSetting("CONFIG", "MDB Filename", "", 4096) == table.string());
        QVERIFY(settings.ReadSetting("CONFIG", "SCAN_SPEED", "", 20) == "50");
    }
};

QTEST_MAIN(HeadlessTest)
#include "tst_headless.moc"
