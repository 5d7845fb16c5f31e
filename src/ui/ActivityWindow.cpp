/*
 * Builds the activity window: a span chooser and summary, a band chart over a hit table, an audio
 * row for recording and playback, and export and clear buttons. All data comes from the Recording
 * passed in. Its log feeds the HitListModel and the BandPicture that BandChart draws. Its recorder
 * and clip store call back through hooks set in the constructor and cleared in the destructor.
 * While shown, a one-second timer updates the on-air line and redraws the picture when the log
 * grew or the picture aged; while hidden, new hits only mark the view stale, so the next show
 * reloads.
 */
#include "ui/ActivityWindow.h"

#include "activity/AudioSettings.h"
#include "activity/HitCsv.h"
#include "activity/Recording.h"
#include "audio/AudioInputs.h"
#include "audio/ClipPlayer.h"
#include "settings/FileTrust.h"
#include "ui/BandChart.h"
#include "ui/HitListModel.h"
#include "ui/Look.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace qlm::ui {

namespace {
// Period of onTimer: the on-air line and the check whether the picture needs redrawing.
constexpr int kRefreshMs = 1000;
constexpr int kPlaybackMs = 100;        // the position while a clip plays
constexpr std::int64_t kSlideMs = 5000; // a sliding span's picture is redrawn at least this often

std::int64_t nowMs() { return QDateTime::currentMSecsSinceEpoch(); }
} // namespace

// Widgets and the model are made before the recording hooks are set, since the hooks call into
// model_ and record_.
ActivityWindow::ActivityWindow(activity::Recording& recording, QWidget* parent)
    : QWidget(parent, Qt::Window), recording_(recording) {
    setObjectName(QStringLiteral("activityWindow"));
    setWindowTitle(QStringLiteral("QLM - Activity"));

    spanBox_ = new QComboBox(this);
    spanBox_->setObjectName(QStringLiteral("span"));
    spanBox_->setAccessibleName(QStringLiteral("Span"));
    for (auto span :
         {activity::Span::TenMinutes, activity::Span::Hour, activity::Span::Day, activity::Span::All})
        spanBox_->addItem(QString::fromUtf8(activity::spanName(span).data(),
                                            static_cast<qsizetype>(activity::spanName(span).size())));
    // The combo index is cast to and from Span, so the items must be added in the order of the
    // enum's values. The index is set before the connect below, so construction triggers no
    // reload.
    spanBox_->setCurrentIndex(static_cast<int>(span_));
    connect(spanBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { setSpan(static_cast<activity::Span>(index)); });
    auto* spanLabel = new QLabel(QStringLiteral("&Span:"), this);
    spanLabel->setBuddy(spanBox_);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    onAir_ = new QLabel(this);
    onAir_->setObjectName(QStringLiteral("onAir"));

    chart_ = new BandChart(this);
    auto* chartScroll = new QScrollArea(this);
    chartScroll->setWidget(chart_);
    chartScroll->setWidgetResizable(true);
    Look::styledPanel(chartScroll);

    model_ = new HitListModel(recording_.log(), this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("hits"));
    table_->setAccessibleName(QStringLiteral("Recent hits"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    // Rows are one line of text plus 4 pixels.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(true);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths of the seven columns counted in widths of the digit 0; with a 7-pixel digit the first
    // column is 140 pixels.
    const int widths[] = {20, 8, 4, 18, 11, 16, 10};
    for (int c = 0; c < 7; ++c)
        table_->setColumnWidth(c, widths[c] * digit);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(chartScroll);
    splitter->addWidget(table_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    export_ = new QPushButton(QStringLiteral("&Export CSV..."), this);
    export_->setObjectName(QStringLiteral("exportCsv"));
    clear_ = new QPushButton(QStringLiteral("&Clear log"), this);
    clear_->setObjectName(QStringLiteral("clearLog"));
    connect(export_, &QPushButton::clicked, this, &ActivityWindow::chooseExportFile);
    connect(clear_, &QPushButton::clicked, this, &ActivityWindow::clearLog);

    record_ = new QCheckBox(QStringLiteral("&Record audio"), this);
    record_->setObjectName(QStringLiteral("recordAudio"));
    record_->setToolTip(QStringLiteral("Records a clip of the chosen input for every hit"));
    connect(record_, &QCheckBox::clicked, this, &ActivityWindow::recordChanged);
    input_ = new QComboBox(this);
    input_->setObjectName(QStringLiteral("audioInput"));
    input_->setAccessibleName(QStringLiteral("Input"));
    input_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires only on a user's choice; it re-applies the current record state with the
    // newly chosen input.
    connect(input_, &QComboBox::activated, this, [this] { recordChanged(record_->isChecked()); });
    auto* inputLabel = new QLabel(QStringLiteral("&Input:"), this);
    inputLabel->setBuddy(input_);
    play_ = new QPushButton(QStringLiteral("&Play"), this);
    play_->setObjectName(QStringLiteral("playClip"));
    play_->setToolTip(QStringLiteral("Plays the chosen hit's clip (double-click or Enter on its row)"));
    // One button toggles: Stop while a clip plays, otherwise Play on the current row, or -1 when
    // no row is current, which playRow answers with a prompt.
    connect(play_, &QPushButton::clicked, this, [this] {
        if (playing())
            stopPlaying();
        else
            playRow(table_->currentIndex().isValid() ? table_->currentIndex().row() : -1);
    });
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("clipPosition"));
    position_->setAccessibleName(QStringLiteral("Position"));
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { playRow(index.row()); });
    // Return and Enter play the current row only while the table itself has focus
    // (WidgetShortcut).
    auto* enter = new QAction(table_);
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    enter->setShortcutContext(Qt::WidgetShortcut);
    connect(enter, &QAction::triggered, this, [this] {
        if (table_->currentIndex().isValid())
            playRow(table_->currentIndex().row());
    });
    table_->addAction(enter);
    player_ = std::make_unique<audio::ClipPlayer>();
    playTimer_ = new QTimer(this);
    playTimer_->setInterval(kPlaybackMs);
    connect(playTimer_, &QTimer::timeout, this, &ActivityWindow::showPlayback);

    auto* top = new QHBoxLayout;
    top->addWidget(spanLabel);
    top->addWidget(spanBox_);
    top->addSpacing(12);
    top->addWidget(summary_, 1);
    auto* audioRow = new QHBoxLayout;
    audioRow->addWidget(record_);
    audioRow->addSpacing(12);
    audioRow->addWidget(inputLabel);
    audioRow->addWidget(input_);
    audioRow->addStretch(1);
    audioRow->addWidget(play_);
    audioRow->addWidget(position_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(onAir_, 1);
    bottom->addWidget(export_);
    bottom->addWidget(clear_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(audioRow);
    layout->addLayout(bottom);

    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, &ActivityWindow::onTimer);

    // The hooks capture this; the destructor clears them so the Recording never calls into a
    // destroyed window.
    recording_.recorder().onWritten = [this](const activity::Hit& hit) { written(hit); };
    recording_.clips().onClip = [this](std::int64_t rowid, const std::string& clip) {
        model_->setClip(rowid, clip);
    };
    recording_.clips().onClipGone = [this](const std::string& clip) { model_->dropClip(clip); };
    recording_.clips().onStopped = [this] { showRecordState(); };
    // Sets the checkbox and the Play button's text before the window is first shown.
    showRecordState();
    showPlayback();
    resize(880, 640);
}

// Clears every hook set in the constructor, for the same reason they were set only after the
// widgets existed.
ActivityWindow::~ActivityWindow() {
    recording_.recorder().onWritten = nullptr;
    recording_.clips().onClip = nullptr;
    recording_.clips().onClipGone = nullptr;
    recording_.clips().onStopped = nullptr;
}

// The first item, Default input, carries empty data, standing for an empty chosen name. A chosen
// input the server no longer lists is appended with a note, so it stays selected instead of
// silently switching.
void ActivityWindow::refreshInputs() {
    const std::string chosen = recording_.clips().input();
    std::string error;
    const auto inputs = audio::listAudioInputs(error);
    // Keeps clearing and refilling the combo from emitting its signals.
    const QSignalBlocker quiet(input_);
    input_->clear();
    input_->addItem(QStringLiteral("Default input"), QString());
    bool listed = chosen.empty();
    for (const auto& input : inputs) {
        const QString name = QString::fromStdString(input.name);
        input_->addItem(QString::fromStdString(input.description.empty() ? input.name : input.description) +
                            QStringLiteral(" (") + name + QLatin1Char(')'),
                        name);
        listed = listed || input.name == chosen;
    }
    if (!listed) // kept as chosen, though the server does not offer it now
        input_->addItem(QString::fromStdString(chosen) + QStringLiteral(" (not offered now)"),
                        QString::fromStdString(chosen));
    // findData gives -1 when nothing matches; max(0, …) falls back to the Default input item.
    input_->setCurrentIndex(std::max(0, input_->findData(QString::fromStdString(chosen))));
    input_->setToolTip(error.empty() ? QStringLiteral("The sound server's inputs")
                                     : QString::fromStdString("No list of inputs: " + error));
}

// The data of the chosen item is the input name, empty for the default. The checkbox is then
// re-read from the clip store, so a start that did not take shows unchecked.
void ActivityWindow::recordChanged(bool on) {
    recording_.recordAudio(on, input_->currentData().toString().toStdString());
    showRecordState();
}

// The checkbox mirrors whether clips are being recorded and is enabled only while the log is open.
void ActivityWindow::showRecordState() {
    const QSignalBlocker quiet(record_);
    record_->setChecked(recording_.clips().on());
    record_->setEnabled(recording_.log().isOpen());
}

bool ActivityWindow::playRow(int row) {
    // Out of range includes -1 from the Play button when no row is current.
    if (row < 0 || row >= model_->rowCount()) {
        position_->setText(QStringLiteral("Choose a hit to play"));
        return false;
    }
    const activity::Hit& hit = model_->hitAt(row);
    std::string error;
    // A hit without a clip is reported like a failed play, through the same error text.
    if (hit.clip.empty())
        error = "This hit has no clip.";
    else
        player_->play(hit.clip, error);
    if (!error.empty()) {
        // The reason stays in the position label; showPlayback leaves the label alone when nothing
        // plays and its timer is idle.
        position_->setText(QString::fromStdString(error));
        showPlayback();
        return false;
    }
    // The 100 ms timer runs only after a successful start; showPlayback stops it once the player
    // reports it has stopped.
    playTimer_->start();
    showPlayback();
    return true;
}

void ActivityWindow::stopPlaying() {
    player_->stop();
    showPlayback();
}

bool ActivityWindow::playing() const { return player_->playing(); }

// Three cases: playing shows position and length, such as 1234 ms of 5000 ms as "1.2 / 5.0 s".
// Stopped with the timer still running means the clip just ended: the timer stops and only the
// length is shown. Stopped with the timer idle leaves the label's text as it was.
void ActivityWindow::showPlayback() {
    const bool on = player_->playing();
    play_->setText(on ? QStringLiteral("&Stop") : QStringLiteral("&Play"));
    if (on) {
        position_->setText(QStringLiteral("%1 / %2 s")
                               .arg(double(player_->positionMs()) / 1000.0, 0, 'f', 1)
                               .arg(double(player_->lengthMs()) / 1000.0, 0, 'f', 1));
    } else if (playTimer_->isActive()) {
        playTimer_->stop();
        position_->setText(QStringLiteral("%1 s").arg(double(player_->lengthMs()) / 1000.0, 0, 'f', 1));
    }
}

// Keeps the combo and the span in step. Changing the combo's index re-enters here through
// currentIndexChanged, now with equal values, so reload runs exactly once per change.
void ActivityWindow::setSpan(activity::Span span) {
    span_ = span;
    if (spanBox_->currentIndex() != static_cast<int>(span))
        spanBox_->setCurrentIndex(static_cast<int>(span)); // comes back here once, then reloads
    else
        reload();
}

void ActivityWindow::reload() {
    // A full reload brings the list up to date, so hits skipped while hidden are no longer owed.
    stale_ = false;
    const bool open = recording_.log().isOpen();
    export_->setEnabled(open);
    clear_->setEnabled(open);
    // The list shows every hit from the span's start, taken at the current time.
    model_->showSince(activity::spanStart(span_, nowMs()));
    redrawPicture();
}

// Records the log revision and time of this picture; onTimer compares both to decide when to draw
// again.
void ActivityWindow::redrawPicture() {
    pictureRevision_ = recording_.log().revision();
    pictureAtMs_ = nowMs();
    chart_->setPicture(
        activity::BandPicture::make(recording_.log(), span_, pictureAtMs_, chart_->partsWanted()));
    showSummary();
}

void ActivityWindow::showSummary() {
    const auto& log = recording_.log();
    if (!log.isOpen()) {
        // With the log closed the summary becomes the log's error text, wrapped since it may be
        // long.
        summary_->setText(QStringLiteral("The activity log is off: ") + QString::fromStdString(log.error()));
        summary_->setWordWrap(true);
        return;
    }
    const auto& picture = chart_->picture();
    // Channels counts the picture's rows, one per channel heard in the span.
    QString text = QStringLiteral("%1 hits on %2 channels, busy %3")
                       .arg(picture.hits)
                       .arg(picture.rows.size())
                       .arg(HitListModel::durationText(picture.busyMs));
    if (!recording_.recorder().recording())
        text += QStringLiteral("  (recording is off until QLM starts again)");
    summary_->setText(text);
}

// Called by the recorder for each hit written. While hidden, the model is not touched; the next
// show does a full reload instead.
void ActivityWindow::written(const activity::Hit& hit) {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    // Added with the log's last row id, which pairs the hit with its stored row.
    model_->addWritten(hit, recording_.log().lastRowid());
}

void ActivityWindow::onTimer() {
    const activity::Hit* current = recording_.recorder().current();
    if (current) {
        QString where = QString::fromStdString(current->tag);
        if (!current->channel.empty())
            where += QStringLiteral(" (CB ") + QString::fromStdString(current->channel) + QLatin1Char(')');
        onAir_->setText(QStringLiteral("On air now: %1, %2")
                            .arg(where, HitListModel::durationText(
                                            std::max<std::int64_t>(0, current->endMs - current->startMs))));
    } else {
        onAir_->setText(recording_.recorder().recording() ? QStringLiteral("Listening") : QString());
    }
    // A sliding span is redrawn every few seconds; the whole log, the dearest picture, only when it grew
    // and not more often than that.
    const std::int64_t age = nowMs() - pictureAtMs_;
    const bool grown = recording_.log().revision() != pictureRevision_;
    if (span_ == activity::Span::All ? grown && age >= kSlideMs : grown || age >= kSlideMs)
        redrawPicture();
}

// stale_ starts true, so the first show does a full reload; later shows without missed hits only
// redraw the picture.
void ActivityWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The server's inputs may change while hidden, so the list is read anew on each show.
    refreshInputs();
    showRecordState();
    if (stale_)
        reload();
    else
        redrawPicture();
    // Runs once at once so the on-air line is current without waiting a second.
    onTimer();
    timer_->start();
    emit shownChanged(true);
}

void ActivityWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->stop();
    // Playback does not outlive a hidden window, and stopPlaying also stops the position timer
    // through showPlayback.
    stopPlaying();
    emit shownChanged(false);
}

void ActivityWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The chart takes its new width after this window: look once the layout has settled.
    QTimer::singleShot(0, this, [this] {
        const auto& rows = chart_->picture().rows;
        // The first row's part count is the parts the picture was made with; when it differs from
        // what the new width wants, the picture is redrawn.
        if (isVisible() && !rows.empty() && static_cast<int>(rows[0].fill.size()) != chart_->partsWanted())
            redrawPicture();
    });
}

std::string ActivityWindow::exportCsv(const std::string& path) {
    // Into a file beside the target, renamed when whole: a failed export leaves no half file.
    const std::string part = path + ".part";
    // Both the target and its .part file must pass untrustedFile; any non-empty reason refuses the
    // export before anything is written.
    for (const std::string& file : {path, part}) {
        if (const std::string why = untrustedFile(file); !why.empty())
            return "Cannot write " + path + ": " + why + ".";
    }
    bool ok = false;
    {
        // Truncates any .part left from an earlier attempt.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out)
            return "Cannot write " + path + ": " + std::strerror(errno) + ".";
        activity::HitCsv csv(out);
        // Exports from the model's start time, the same range the list shows; forEach's result
        // says whether the log was read fully.
        ok = recording_.log().forEach(model_->sinceMs(), [&](const activity::Hit& hit) { csv.row(hit); });
        out.flush();
        // Flushes first so that a write error shows in the stream state before the file closes at
        // the end of this block.
        ok = ok && out.good();
    }
    if (!ok) {
        std::remove(part.c_str());
        // A log error is reported in preference to the generic message.
        return recording_.log().error().empty() ? "Cannot write " + path + "." : recording_.log().error();
    }
    // The rename puts the complete file in place in one step; on failure the .part is removed so
    // no partial file remains.
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(part.c_str());
        return "Cannot write " + path + ": " + reason + ".";
    }
    return {};
}

void ActivityWindow::chooseExportFile() {
    // Suggests a file in the home folder named with the local time to the minute.
    const QString suggested = QDir::home().filePath(
        QStringLiteral("qlm-activity-%1.csv")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export hits as CSV"), suggested,
                                                      QStringLiteral("CSV files (*.csv)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const std::string error = exportCsv(path.toStdString());
    if (!error.empty())
        QMessageBox::warning(this, QStringLiteral("QLM - Activity log"), QString::fromStdString(error));
}

void ActivityWindow::clearLog() {
    // The list and picture reload only when clearing succeeded; otherwise they are left as they
    // are.
    if (recording_.clearLog())
        reload();
}

} // namespace qlm::ui
