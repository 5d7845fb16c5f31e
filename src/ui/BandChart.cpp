/*
 * Paints a band picture: a time axis with five ticks on top, then one row per picture row with its
 * label, its timeline marks and a busy bar with text. Row height and the widths of the label and
 * bar columns come from the font. timelineRect is the space left between those columns.
 * partsWanted turns that width into the number of parts the window should cut the picture into.
 * setPicture replaces the picture and asks for a new layout and a repaint.
 */
#include "ui/BandChart.h"

#include "ui/HitListModel.h"
#include "ui/Look.h"

#include <QDateTime>
#include <QPainter>

#include <algorithm>

namespace qlm::ui {

namespace {
constexpr int kAxisHeight = 18;
constexpr int kMargin = 6;
// Caps the parts per row however wide the chart becomes.
constexpr int kMaxParts = 400;
} // namespace

BandChart::BandChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bandChart"));
    setAccessibleName(QStringLiteral("Band activity"));
    Look::fill(this, Look::kWhite);
}

void BandChart::setPicture(activity::BandPicture picture) {
    picture_ = std::move(picture);
    updateGeometry();
    update();
}

int BandChart::rowHeight() const { return fontMetrics().height() + 4; }
int BandChart::labelWidth() const {
    // Wide enough for a sample label of a frequency and a CB channel, plus the margin.
    return fontMetrics().horizontalAdvance(QStringLiteral("27.405  CB 40 ")) + kMargin;
}
int BandChart::barWidth() const {
    // Room for a sample of the busy text, plus 60 pixels for the bar and the gaps around it.
    return fontMetrics().horizontalAdvance(QStringLiteral("00 h 00 min 100%")) + 60;
}

QRect BandChart::timelineRect() const {
    const int left = labelWidth();
    const int right = width() - barWidth() - kMargin;
    // At least 10 pixels wide, and one row high even with no rows, so the empty message has room.
    return QRect(left, kAxisHeight, std::max(right - left, 10),
                 std::max(int(picture_.rows.size()), 1) * rowHeight());
}

// One part per 3 pixels, limited to 10..400; a 600-pixel timeline wants 200 parts.
int BandChart::partsWanted() const { return std::clamp(timelineRect().width() / 3, 10, kMaxParts); }

QSize BandChart::sizeHint() const {
    return QSize(760, kAxisHeight + std::max(int(picture_.rows.size()), 3) * rowHeight() + kMargin);
}

QSize BandChart::minimumSizeHint() const { return QSize(420, kAxisHeight + 3 * rowHeight()); }

void BandChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect line = timelineRect();
    const int rh = rowHeight();
    const auto span = double(picture_.untilMs - picture_.sinceMs);

    // Time axis: five ticks with the local time of day, the date as well when the span is long.
    painter.setPen(palette().color(QPalette::WindowText));
    // Spans over 26 hours add the date to each tick.
    const bool longSpan = span > 26.0 * 3600 * 1000;
    for (int i = 0; i <= 4; ++i) {
        // Tick i sits i quarters of the way across the timeline and of the span's time.
        const int x = line.left() + line.width() * i / 4;
        const auto ms = picture_.sinceMs + static_cast<std::int64_t>(span * i / 4);
        const QString text = QDateTime::fromMSecsSinceEpoch(ms).toString(
            longSpan ? QStringLiteral("MM-dd HH:mm") : QStringLiteral("HH:mm:ss"));
        const int w = painter.fontMetrics().horizontalAdvance(text);
        // Centres the text on its tick but keeps it inside the timeline, so the first and last
        // labels are not cut off.
        const int tx = std::clamp(x - w / 2, line.left(), line.right() - w);
        painter.drawText(tx, kAxisHeight - 5, text);
        painter.setPen(Look::kChartGrid);
        painter.drawLine(x, kAxisHeight - 2, x, line.bottom());
        painter.setPen(palette().color(QPalette::WindowText));
    }
    painter.drawText(line.right() + kMargin + 4, kAxisHeight - 5, QStringLiteral("busy"));

    if (picture_.rows.empty()) {
        painter.drawText(line, Qt::AlignCenter, tr("No signal heard in this span."));
        return;
    }
    // Starts at 1 so the bar scale never divides by zero, even when every row's busy time is zero.
    std::int64_t busiest = 1;
    for (const auto& row : picture_.rows)
        busiest = std::max(busiest, row.busyMs);

    for (std::size_t r = 0; r < picture_.rows.size(); ++r) {
        const auto& row = picture_.rows[r];
        const int top = line.top() + int(r) * rh;
        if (r % 2 == 1)
            painter.fillRect(QRect(0, top, width(), rh), Look::kChartStripe);
        painter.setPen(palette().color(QPalette::WindowText));
        QString label = QString::fromStdString(row.tag);
        if (!row.channel.empty())
            label += QStringLiteral("  CB ") + QString::fromStdString(row.channel);
        painter.drawText(QRect(kMargin, top, line.left() - kMargin, rh), Qt::AlignVCenter | Qt::AlignLeft,
                         label);

        // A mark for every part with a hit in it: never fainter than readable, darker the busier.
        const int parts = int(row.fill.size());
        for (int p = 0; p < parts; ++p) {
            const float fill = row.fill[static_cast<std::size_t>(p)];
            if (fill <= 0.0f)
                continue;
            // Part p covers its share of the timeline's width, at least 2 pixels, so short hits
            // stay visible when parts are narrower.
            const int x0 = line.left() + line.width() * p / parts;
            const int x1 = std::max(line.left() + line.width() * (p + 1) / parts, x0 + 2);
            QColor mark = Look::kChartMark;
            // Opacity runs from 0.35 to 1.0 as fill runs to 1; a fill of 0.5 gives 0.675, and
            // fills above 1 are capped.
            mark.setAlphaF(0.35f + 0.65f * std::min(fill, 1.0f));
            painter.fillRect(QRect(x0, top + 3, x1 - x0, rh - 6), mark);
        }

        // Busy time: a bar against the busiest channel, and the time and share of the span in words.
        const int barLeft = line.right() + kMargin + 4;
        const int barMax = 50;
        // Scaled against the busiest row, at least 1 pixel; 30 s busy against a busiest 60 s gives
        // 25 pixels.
        const int bar = std::max(1, int(barMax * double(row.busyMs) / double(busiest)));
        painter.fillRect(QRect(barLeft, top + 4, bar, rh - 8), Look::kChartBar);
        // Share of the span in percent, 0 when the span is empty; one decimal under 10 %, none
        // from 10 % up.
        const double share = span > 0 ? 100.0 * double(row.busyMs) / span : 0.0;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(barLeft + barMax + 6, top, width() - barLeft - barMax - 6, rh),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         HitListModel::durationText(row.busyMs) + QStringLiteral("  ") +
                             QString::number(share, 'f', share < 10 ? 1 : 0) + QLatin1Char('%'));
    }
    painter.setPen(Look::kChartGrid);
    // Outlines the timeline area last, over the row stripes and marks.
    painter.drawRect(line.adjusted(0, 0, -1, -1));
}

} // namespace qlm::ui
