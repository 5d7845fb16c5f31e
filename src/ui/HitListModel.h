#pragma once

#include "activity/ActivityLog.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace qlm::ui {

// The log's hits newest first, read from the log a page at a time as the view scrolls, and kept live: a hit
// written while the list shows goes to its top. Memory stays bounded: the list holds the pages it was
// asked for and at most kMaxRows hits.
class HitListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Frequency, Channel, Id, Duration, Source, Mode, Clip, ColumnCount };
    static constexpr int kPage = 200;
    static constexpr int kMaxRows = 20'000;

    explicit HitListModel(activity::ActivityLog& log, QObject* parent = nullptr);

    // Shows the hits that began at or after sinceMs (ActivityLog::kAll: every hit), from the newest.
    void showSince(std::int64_t sinceMs);
    std::int64_t sinceMs() const { return sinceMs_; }
    // A hit just written to the log, with its rowid.
    void addWritten(const activity::Hit& hit, std::int64_t rowid);
    const activity::Hit& hitAt(int row) const { return rows_[static_cast<std::size_t>(row)].hit; }
    // The hit of this row names its clip now.
    void setClip(std::int64_t rowid, const std::string& clip);
    // The clip is gone: the row that named it shows none.
    void dropClip(const std::string& clip);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static QString durationText(std::int64_t ms);

private:
    void trim();

    activity::ActivityLog& log_;
    std::vector<activity::ActivityLog::Row> rows_;
    std::int64_t sinceMs_ = activity::ActivityLog::kAll;
    bool exhausted_ = false;
};

} // namespace qlm::ui
