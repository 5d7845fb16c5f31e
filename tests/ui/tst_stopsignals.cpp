/*
 * Checks that raising SIGTERM, SIGINT or SIGHUP makes a new StopSignals emit stopRequested exactly
 * once, picked up while the spy runs the event loop.
 */
#include "runtime/StopSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class StopSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void aStopSignalArrivesOnTheEventThread() {
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            // Each signal gets its own instance and spy, so the count of one covers only that
            // signal.
            qlm::ui::StopSignals stops;
            QSignalSpy spy(&stops, &qlm::ui::StopSignals::stopRequested);
            std::raise(signal);
            QVERIFY(spy.wait(2000));
            QCOMPARE(spy.count(), 1);
        }
    }
};

QTEST_MAIN(StopSignalsTest)
#include "tst_stopsignals.moc"
