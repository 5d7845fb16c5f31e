/*
 * Exercises the activity window end to end. Hits are either written straight into the recording's
 * log or produced by a simulated scan, and the tests read them back through the window's list
 * model, its band chart, CSV export, clip playback, the clear command and the main window's menu.
 * Qt Test calls init before each slot and cleanup after it, so every case gets a new Rig. That
 * means the template table is open, a log has been started on activity.db in the rig's temporary
 * folder, and a new window is built over that recording.
 */
#include "activity/Recording.h"
#include "audio/ClipFile.h"
#include "audio/ClipStore.h"
#include "support/SoundServer.h"
#include "ui/ActivityWindow.h"
#include "ui/BandChart.h"
#include "ui/HitListModel.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "SessionRig.h"

#include <fstream>
#include <iterator>
#include <memory>

using namespace qlm;
using activity::Hit;

namespace {

// Fixture shared by every slot. If the recording fails to start, qFatal ends the whole run with
// the log's error text instead of letting each test fail on its own.
struct Rig : test::SessionRig {
    activity::Recording recording{controller, prompter, settings};
    // Held by pointer so the window can be built in the constructor body, only after start has
    // succeeded on the log.
    std::unique_ptr<ui::ActivityWindow> window;

    Rig() {
        openTemplate();
        if (!recording.start(dir.file("activity.db")))
            qFatal("%s", recording.log().error().c_str());
        window = std::make_unique<ui::ActivityWindow>(recording, nullptr);
    }

    // Builds a 2.5 s hit beginning at startMs. Code 45 gets the tag and channel of 27.255 / CB 23,
    // and any other code gets those of 27.405 / CB 40, matching the template's records for 45 and
    // 30. Source and scan mode are fixed so the column checks have known text.
    static Hit hitAt(std::int64_t startMs, std::int16_t code, std::string id = "") {
        Hit hit;
        hit.startMs = startMs;
        // The fixed 2500 ms gives the "2.5 s" duration cell and the 450 × 2500 busy time in the
        // chart check.
        hit.endMs = startMs + 2500;
        hit.code = code;
        hit.tag = code == 45 ? "27.255" : "27.405";
        hit.channel = code == 45 ? "23" : "40";
        hit.id = std::move(id);
        hit.source = "QLM4.mdb";
        hit.mode = activity::ScanMode::Scan;
        return hit;
    }
    ui::HitListModel& model() { return window->model(); }
    // Reads the display text of one cell, since data() with no role asks for Qt::DisplayRole.
    QString cell(int row, int column) { return model().index(row, column).data().toString(); }
};

// Wall-clock milliseconds, so hits placed relative to it fall inside or outside the hour and day
// spans as each test needs.
std::int64_t now() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

class ActivityTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Rig> rig;

private slots:
    void init() { rig = std::make_unique<Rig>(); }
    void cleanup() { rig.reset(); }

    // The two hits are 5 s apart, and the later one ("mobile", code 45) must be row 0, so rows run
    // newest first. Row 0 then shows its tag, channel, id, the 2500 ms as "2.5 s", source, the
    // mode in lower case and the local start time.
    void newestFirstWithItsColumns() {
        const auto t = now() - 60'000;
        QVERIFY(rig->recording.log().write(Rig::hitAt(t, 30, "base")));
        QVERIFY(rig->recording.log().write(Rig::hitAt(t + 5000, 45, "mobile")));
        // The writes went to the log, not through the window, so the model is reloaded before it
        // is read.
        rig->window->reload();
        auto& m = rig->model();
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.columnCount(), int(ui::HitListModel::ColumnCount));
        QCOMPARE(rig->cell(0, ui::HitListModel::Frequency), QStringLiteral("27.255"));
        QCOMPARE(rig->cell(0, ui::HitListModel::Channel), QStringLiteral("23"));
        QCOMPARE(rig->cell(0, ui::HitListModel::Id), QStringLiteral("mobile"));
        QCOMPARE(rig->cell(0, ui::HitListModel::Duration), QStringLiteral("2.5 s"));
        QCOMPARE(rig->cell(0, ui::HitListModel::Source), QStringLiteral("QLM4.mdb"));
        QCOMPARE(rig->cell(0, ui::HitListModel::Mode), QStringLiteral("scan"));
        QCOMPARE(rig->cell(0, ui::HitListModel::Time),
                 QDateTime::fromMSecsSinceEpoch(t + 5000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(rig->cell(1, ui::HitListModel::Id), QStringLiteral("base"));
        QCOMPARE(m.headerData(ui::HitListModel::Channel, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("CH"));
    }

    // One row per duration format. Under a minute, seconds get one decimal, so 4250 ms becomes
    // "4.3 s". 65 000 ms becomes "1 min 05 s" with two-digit seconds. 7 620 000 ms becomes "2 h 07
    // min" and the seconds are dropped.
    void durations_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0.0 s";
        QTest::newRow("seconds") << qint64(4250) << "4.3 s";
        QTest::newRow("minutes") << qint64(65'000) << "1 min 05 s";
        QTest::newRow("hours") << qint64(3'600'000 * 2 + 60'000 * 7) << "2 h 07 min";
    }
    void durations() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(ui::HitListModel::durationText(ms), text);
    }

    // Writes 450 hits one second apart starting three hours back, plus one hit from a second ago.
    // The hour span must show only the recent hit. The day span shows all 451, but in pages: one
    // page at first, then two fetchMore calls finish the list. So the test holds only while kPage
    // lies between 151 and 450.
    void pagesAsTheViewScrollsAndTheSpanFilters() {
        const auto t = now() - 3 * 3'600'000; // three hours ago: outside the last hour
        for (int i = 0; i < 450; ++i)
            QVERIFY(rig->recording.log().write(Rig::hitAt(t + i * 1000, 30)));
        QVERIFY(rig->recording.log().write(Rig::hitAt(now() - 1000, 45)));
        rig->window->setSpan(activity::Span::Hour);
        QCOMPARE(rig->model().rowCount(), 1);
        QVERIFY(!rig->model().canFetchMore({}));
        rig->window->setSpan(activity::Span::Day);
        QCOMPARE(rig->model().rowCount(), ui::HitListModel::kPage);
        QVERIFY(rig->model().canFetchMore({}));
        rig->model().fetchMore({});
        rig->model().fetchMore({});
        QCOMPARE(rig->model().rowCount(), 451);
        QVERIFY(!rig->model().canFetchMore({}));
        // Oldest last, no hit twice.
        QCOMPARE(rig->model().hitAt(450).startMs, t);
        QCOMPARE(rig->model().hitAt(449).startMs, t + 1000);
        // The picture: two channels in order of frequency, busy time summed in SQL.
        const auto& picture = rig->window->chart().picture();
        QCOMPARE(int(picture.rows.size()), 2);
        QCOMPARE(picture.rows[0].tag, std::string("27.255"));
        QCOMPARE(picture.rows[1].hits, qint64(450));
        QCOMPARE(picture.rows[1].busyMs, qint64(450 * 2500));
    }

    // A shown window must pick up a hit from a running scan with no reload. The simulated board
    // holds a carrier on code 45, the scan is started from the record before 45, and after five
    // ticks it must sit on 45.
    void liveWhileScanning() {
        rig->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig->window.get()));
        QCOMPARE(rig->model().rowCount(), 0);
        // A scan over the template meets a carrier on code 45 (27.255, CB 23).
        auto& c = rig->c;
        rig->board.setCarrier(45, true);
        c.table.FindFirstByCode(45);
        c.table.MovePrevious();
        c.tuner.SendCode();
        c.scanner.scanButton();
        for (int i = 0; i < 5; ++i)
            c.cycle.tick();
        QCOMPARE(c.state.CurCode, std::int16_t(45));
        // Dropping the carrier and ticking twice more ends the hit, which must then be in the
        // model as a scan hit.
        rig->board.setCarrier(45, false);
        c.cycle.tick();
        c.cycle.tick();
        QCOMPARE(rig->model().rowCount(), 1);
        QCOMPARE(rig->cell(0, ui::HitListModel::Frequency), QStringLiteral("27.255"));
        QCOMPARE(rig->cell(0, ui::HitListModel::Mode), QStringLiteral("scan"));
        // QTRY because the chart may catch up later than the model.
        QTRY_COMPARE(int(rig->window->chart().picture().rows.size()), 1);
    }

    // The id holds a comma and quotes, and the clip path holds a comma. The CSV must end lines
    // with CRLF, quote such fields and double the inner quotes: a, "b" becomes "a, ""b""". The hit
    // from two days back lies outside the day span and must not be written. Success returns an
    // empty string. A missing folder returns error text, and no path + ".part" file may be left
    // behind.
    void exportWritesTheShownHits() {
        const auto t = now() - 10'000;
        QVERIFY(rig->recording.log().write(Rig::hitAt(t, 30, "a, \"b\"")));
        // lastRowid is the hit just written, so the clip belongs to it.
        QVERIFY(rig->recording.log().setClip(rig->recording.log().lastRowid(), "/clips/x, y.flac"));
        QVERIFY(rig->recording.log().write(Rig::hitAt(t - 2 * 86'400'000, 45, "old")));
        rig->window->setSpan(activity::Span::Day);
        const auto path = rig->dir.file("out.csv").string();
        QCOMPARE(rig->window->exportCsv(path), std::string());
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        QVERIFY(
            text.starts_with("start_utc,end_utc,duration_s,code,frequency,channel,id,source,mode,clip\r\n"));
        QVERIFY(text.find(",scan,\"/clips/x, y.flac\"\r\n") != std::string::npos);
        QVERIFY(text.find("\"a, \"\"b\"\"\"") != std::string::npos);
        QVERIFY(text.find("old") == std::string::npos); // outside the shown span
        QVERIFY(!std::filesystem::exists(path + ".part"));
        QVERIFY(!rig->window->exportCsv(rig->dir.file("no/such/folder/out.csv").string()).empty());
    }

    // Writes a 2.0 s clip: 32 000 samples at 16 000 Hz. The hit at now − 1000 carries the clip and
    // sorts to row 0; the older hit at now − 5000 has none and is row 1. The clip column shows
    // only the file name. Playing row 1 fails with a message.
    void aHitsClipPlaysAndStops() {
        auto& log = rig->recording.log();
        QVERIFY(log.write(Rig::hitAt(now() - 5000, 30)));
        // A clip of 2 s, written as the recorder writes one.
        audio::ClipStore store(rig->dir.file("clips"));
        const auto path = store.pathFor(now() - 5000, "27.405");
        std::string error;
        audio::ClipFile clip;
        QVERIFY(clip.open(store.create(path, error), 16000, error));
        const std::vector<std::int16_t> tone(32000, 1000);
        QVERIFY(clip.write(tone.data(), tone.size()));
        QVERIFY(clip.close());
        QVERIFY(log.write(Rig::hitAt(now() - 1000, 45)));
        QVERIFY(log.setClip(log.lastRowid(), path.string()));
        rig->window->reload();
        auto* position = rig->window->findChild<QLabel*>(QStringLiteral("clipPosition"));
        auto* play = rig->window->findChild<QPushButton*>(QStringLiteral("playClip"));
        QVERIFY(position && play);
        QCOMPARE(rig->cell(0, ui::HitListModel::Clip), QString::fromStdString(path.filename().string()));
        QVERIFY(!rig->window->playRow(1)); // no clip
        QCOMPARE(position->text(), QStringLiteral("This hit has no clip."));
        QVERIFY(!rig->window->findChild<QCheckBox*>(QStringLiteral("recordAudio"))->isChecked());

        test::SoundServer server;
        // Playback needs a running sound server; without one the rest is skipped, not failed.
        if (!server.running())
            QSKIP(server.problem().c_str());
        QVERIFY(rig->window->playRow(0));
        QVERIFY(rig->window->playing());
        QCOMPARE(play->text(), QStringLiteral("&Stop"));
        QTRY_VERIFY(position->text().startsWith(QStringLiteral("0.")) &&
                    !position->text().startsWith(QStringLiteral("0.0")));
        QVERIFY(position->text().endsWith(QStringLiteral("/ 2.0 s")));
        // The same button both plays and stops, and its text switches between &Stop and &Play.
        play->click();
        QVERIFY(!rig->window->playing());
        QCOMPARE(play->text(), QStringLiteral("&Play"));
    }

    // The scripted prompter answers Cancel first, which must leave the hit. The second answer is
    // Ok, which empties both the model and the chart. Both prompts are recorded, and the first
    // must offer Ok and Cancel.
    void clearAsksFirst() {
        QVERIFY(rig->recording.log().write(Rig::hitAt(now() - 1000, 30)));
        rig->window->reload();
        rig->prompter.answers = {Answer::Cancel};
        rig->window->clearLog();
        QCOMPARE(rig->model().rowCount(), 1);
        rig->prompter.answers = {Answer::Ok};
        rig->window->clearLog();
        QCOMPARE(rig->model().rowCount(), 0);
        QVERIFY(rig->window->chart().picture().rows.empty());
        QCOMPARE(rig->prompter.shown.size(), std::size_t(2));
        QCOMPARE(rig->prompter.shown[0].buttons, Buttons::OkCancel);
    }

    // The Activity item stays disabled until a recording is attached. It must sit right after
    // BoardMEN in the second menu-bar menu, and each trigger toggles both the window's visibility
    // and the item's check mark.
    void theWindowMenuOffersItAfterBoard() {
        ui::MainWindow main(rig->session, &rig->board);
        auto* item = main.findChild<QAction*>(QStringLiteral("ActivityMEN"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Activity"));
        QVERIFY(!item->isEnabled());
        main.setActivity(&rig->recording);
        QVERIFY(item->isEnabled());
        QMenu* windowMenu = main.menuBar()->actions()[1]->menu();
        const auto list = windowMenu->actions();
        QCOMPARE(list.indexOf(item), list.indexOf(main.findChild<QAction*>(QStringLiteral("BoardMEN"))) + 1);
        item->trigger();
        auto* shown = main.findChild<ui::ActivityWindow*>();
        QVERIFY(shown && shown->isVisible());
        QVERIFY(item->isChecked());
        item->trigger();
        QVERIFY(!shown->isVisible());
        QVERIFY(!item->isChecked());
    }
};

QTEST_MAIN(ActivityTest)
#include "tst_activity.moc"
