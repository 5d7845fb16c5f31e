#pragma once

#include "activity/BandPicture.h"

#include <QWidget>

namespace qlm::ui {

// The band at a glance: a row per channel heard, in order of frequency. On the left its frequency and CB
// channel, in the middle the timeline with a mark wherever it was busy (darker the fuller), on the right
// its busy time over the span as a bar.
class BandChart : public QWidget {
    Q_OBJECT
public:
    explicit BandChart(QWidget* parent = nullptr);

    void setPicture(activity::BandPicture picture);
    const activity::BandPicture& picture() const { return picture_; }
    // How many parts the timeline is cut into for the width it has now.
    int partsWanted() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect timelineRect() const;
    int labelWidth() const;
    int barWidth() const;
    int rowHeight() const;

    activity::BandPicture picture_;
};

} // namespace qlm::ui
