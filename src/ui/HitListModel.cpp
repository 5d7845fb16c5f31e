/*
 * Table model over the activity log. rows_ holds pages read newest first through log_.newest, and
 * each page starts after the key of the last row held. showSince restarts the list from a new
 * start time, fetchMore appends pages as the view asks for them, addWritten puts new hits at the
 * top, and trim caps the list at kMaxRows and stops fetching. setClip and dropClip update the Clip
 * column of rows already held.
 */
#include "ui/HitListModel.h"

#include <QDateTime>

#include <filesystem>

namespace qlm::ui {

HitListModel::HitListModel(activity::ActivityLog& log, QObject* parent)
    : QAbstractTableModel(parent), log_(log) {}

void HitListModel::showSince(std::int64_t sinceMs) {
    beginResetModel();
    sinceMs_ = sinceMs;
    rows_.clear();
    rows_.shrink_to_fit();
    exhausted_ = false;
    endResetModel();
    // The first page is loaded at once rather than waiting for the view to ask for it.
    fetchMore({});
}

void HitListModel::addWritten(const activity::Hit& hit, std::int64_t rowid) {
    // A hit that began before the shown period is not part of this list, so it is ignored.
    if (hit.startMs < sinceMs_)
        return;
    beginInsertRows({}, 0, 0);
    rows_.insert(rows_.begin(), activity::ActivityLog::Row{{hit.startMs, rowid}, hit});
    endInsertRows();
    trim();
}

void HitListModel::trim() {
    // Example: 20,000 rows plus a fetched page of 200 make 20,200, so rows 20,000 to 20,199, the
    // oldest, are removed.
    if (rows_.size() <= static_cast<std::size_t>(kMaxRows))
        return;
    beginRemoveRows({}, kMaxRows, static_cast<int>(rows_.size()) - 1);
    rows_.resize(static_cast<std::size_t>(kMaxRows));
    endRemoveRows();
    exhausted_ = true; // the list ends here: further pages would only be trimmed again
}

void HitListModel::setClip(std::int64_t rowid, const std::string& clip) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The first row with this rowid takes the clip and the search stops; a rowid that is not
        // held changes nothing.
        if (rows_[i].key.rowid == rowid) {
            rows_[i].hit.clip = clip;
            emit dataChanged(index(static_cast<int>(i), Clip), index(static_cast<int>(i), Clip));
            return;
        }
    }
}

void HitListModel::dropClip(const std::string& clip) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Unlike setClip, this clears every row that names the clip, not just the first one.
        if (rows_[i].hit.clip == clip) {
            rows_[i].hit.clip.clear();
            emit dataChanged(index(static_cast<int>(i), Clip), index(static_cast<int>(i), Clip));
        }
    }
}

int HitListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HitListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

bool HitListModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !exhausted_; }

void HitListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || exhausted_)
        return;
    // With no rows, the page starts from a default key; otherwise it starts from the key of the
    // last row held, which is the oldest.
    const activity::ActivityLog::Key after = rows_.empty() ? activity::ActivityLog::Key{} : rows_.back().key;
    auto page = log_.newest(sinceMs_, after, kPage);
    // A short page ends fetching: with kPage at 200, a page of 150 rows marks the list exhausted,
    // while a full page lets the view ask again even if the next page turns out empty.
    exhausted_ = page.size() < static_cast<std::size_t>(kPage);
    if (page.empty())
        return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
    for (auto& row : page)
        rows_.push_back(std::move(row));
    endInsertRows();
    trim();
}

QString HitListModel::durationText(std::int64_t ms) {
    // Example: 12345 ms gives "12.3 s", 125000 ms gives "2 min 05 s", and 3725000 ms gives "1 h 02
    // min". Above a minute, the remainders are truncated.
    if (ms < 60'000)
        return QStringLiteral("%1 s").arg(double(ms) / 1000.0, 0, 'f', 1);
    const std::int64_t seconds = ms / 1000;
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 h %2 min")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QVariant HitListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const activity::Hit& hit = rows_[static_cast<std::size_t>(index.row())].hit;
    if (role == Qt::ToolTipRole && index.column() == Time)
        return QDateTime::fromMSecsSinceEpoch(hit.startMs, Qt::UTC).toString(Qt::ISODateWithMs);
    if (role == Qt::ToolTipRole && index.column() == Clip && !hit.clip.empty())
        return QString::fromStdString(hit.clip) + QStringLiteral("\nDouble-click or Enter plays it");
    if (role == Qt::TextAlignmentRole && (index.column() == Duration || index.column() == Channel))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Time:
        return QDateTime::fromMSecsSinceEpoch(hit.startMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Frequency:
        return QString::fromStdString(hit.tag);
    case Channel:
        return QString::fromStdString(hit.channel);
    case Id:
        return QString::fromStdString(hit.id);
    case Duration:
        return durationText(hit.durationMs());
    case Source:
        return QString::fromStdString(hit.source);
    case Mode:
        // modeName's result is passed as a pointer and a length, so no terminator is needed.
        return QString::fromUtf8(activity::modeName(hit.mode).data(),
                                 static_cast<qsizetype>(activity::modeName(hit.mode).size()));
    case Clip:
        return hit.clip.empty() ? QString()
                                : QString::fromStdString(std::filesystem::path(hit.clip).filename());
    default:
        return {};
    }
}

QVariant HitListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const kTitles[] = {"Time",     "Frequency", "CH",   "ID",
                                          "Duration", "Source",    "Mode", "Clip"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section]) : QVariant();
}

} // namespace qlm::ui
