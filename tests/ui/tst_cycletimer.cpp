/*
 * Checks the cycle timer's pacing. While running it fires about every millisecond and it stops
 * firing on stop. After the event loop has been blocked for 30 ms it delivers a single timeout
 * instead of catching up on every missed one.
 */
#include "runtime/CycleTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using qlm::ui::CycleTimer;

class CycleTimerTest : public QObject {
    Q_OBJECT

private slots:
    void ticksEveryMillisecondUntilStopped() {
        CycleTimer timer;
        QSignalSpy ticks(&timer, &CycleTimer::timeout);
        timer.start();
        // At least 20 ticks must arrive within the 2 s allowed.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 20, 2000);
        timer.stop();
        QVERIFY(!timer.isActive());
        const auto stoppedAt = ticks.count();
        // Over 20 ms after stop, the count must not move.
        QTest::qWait(20);
        QCOMPARE(ticks.count(), stoppedAt);
    }

    void aBusyStretchEndsInOneTickNotABurst() {
        CycleTimer timer;
        QSignalSpy ticks(&timer, &CycleTimer::timeout);
        timer.start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 1, 2000);
        // As during a tune's scan-time wait: no event is handled for 30 ms.
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 30) {
        }
        const auto before = ticks.count();
        // A single pass after the 30 ms stall must add exactly one tick, not about thirty.
        QCoreApplication::processEvents();
        QCOMPARE(ticks.count(), before + 1);
        timer.stop();
    }
};

QTEST_GUILESS_MAIN(CycleTimerTest)
#include "tst_cycletimer.moc"
