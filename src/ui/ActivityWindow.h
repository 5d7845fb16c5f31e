#pragma once

#include "activity/BandPicture.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace qlm::activity {
class Recording;
struct Hit;
} // namespace qlm::activity

namespace qlm::audio {
class ClipPlayer;
}

namespace qlm::ui {

class BandChart;
class HitListModel;

// WINDOW > Activity: what the scanner heard. The band over a chosen span (a timeline per channel and its
// busy time), the hits newest first, live while the program runs, export as CSV and clearing the log;
// recording an audio clip per hit from a chosen input, and playing a hit's clip.
class ActivityWindow : public QWidget {
    Q_OBJECT
public:
    ActivityWindow(activity::Recording& recording, QWidget* parent);
    ~ActivityWindow() override;

    void setSpan(activity::Span span);
    activity::Span span() const { return span_; }
    // Reads the list and the picture anew from the log.
    void reload();
    // Writes the hits the list shows (every hit of the span) to a CSV file. Returns an error text, or empty.
    std::string exportCsv(const std::string& path);
    // Asks, then clears the log.
    void clearLog();
    // Fills the input list from the sound server, the chosen input first selected.
    void refreshInputs();
    // Plays the clip of the list's row; false with the reason shown when there is none or it cannot play.
    bool playRow(int row);
    void stopPlaying();
    bool playing() const;

    HitListModel& model() { return *model_; }
    BandChart& chart() { return *chart_; }

signals:
    void shownChanged(bool shown);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void written(const activity::Hit& hit);
    void onTimer();
    void redrawPicture();
    void showSummary();
    void chooseExportFile();
    void recordChanged(bool on);
    void showPlayback();
    void showRecordState();

    activity::Recording& recording_;
    activity::Span span_ = activity::Span::Hour;
    HitListModel* model_ = nullptr;
    BandChart* chart_ = nullptr;
    QTableView* table_ = nullptr;
    QComboBox* spanBox_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* onAir_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* clear_ = nullptr;
    QCheckBox* record_ = nullptr;
    QComboBox* input_ = nullptr;
    QPushButton* play_ = nullptr;
    QLabel* position_ = nullptr;
    QTimer* timer_ = nullptr;
    QTimer* playTimer_ = nullptr;
    std::unique_ptr<audio::ClipPlayer> player_;
    std::uint64_t pictureRevision_ = ~0ull;
    std::int64_t pictureAtMs_ = 0;
    bool stale_ = true;
};

} // namespace qlm::ui
