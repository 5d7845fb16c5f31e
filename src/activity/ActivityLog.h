#pragma once

#include "activity/HitRecorder.h"
#include "freqdb/SqliteDb.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlm::activity {

// The hit log: an SQLite file of its own in WAL mode, marked by application_id and a schema version in
// user_version. Totals per hour and code, and per code with its latest labels, are kept by triggers beside
// the hits, so the view's pictures are aggregated in SQL and never load the whole log.
class ActivityLog final : public HitSink {
public:
    static constexpr int kSchemaVersion = 2; // the number of schema steps in ActivityLog.cpp
    static constexpr std::int32_t kApplicationId = 0x514C4D41; // "QLMA"
    // A span that reaches back to the log's first hit.
    static constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::min();

    // $XDG_DATA_HOME/qlm/activity.db, else ~/.local/share/qlm/activity.db.
    static std::filesystem::path defaultPath();

    ActivityLog();
    ~ActivityLog() override;
    ActivityLog(const ActivityLog&) = delete;
    ActivityLog& operator=(const ActivityLog&) = delete;

    // Opens the log, creating it and its folder when there is none. A file that is not a QLM activity
    // log, one written by a newer QLM, a damaged or a read-only one, and one whose schema holds anything
    // QLM does not make, is refused and left untouched; error() then says why in words. Every statement
    // is stopped after the SQLite wrapper's time limit.
    bool open(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return db_.isOpen(); }
    const std::filesystem::path& path() const { return path_; }

    bool write(const Hit& hit) override;
    std::string error() const override { return error_; }
    // The rowid of the hit written last.
    std::int64_t lastRowid() const override { return lastRowid_; }
    // Names the hit's audio clip; an empty path takes it away.
    bool setClip(std::int64_t rowid, const std::string& clip);
    // The clip is gone: the hit that named it keeps its row, without a clip.
    bool dropClip(const std::string& clip);
    // Deletes every hit.
    bool clear();
    // Rises with every write and clear, so a view knows when to look again.
    std::uint64_t revision() const { return revision_; }

    // Where a page of the newest-first list ends: the next page starts after it.
    struct Key {
        std::int64_t startMs = std::numeric_limits<std::int64_t>::max();
        std::int64_t rowid = std::numeric_limits<std::int64_t>::max();
    };
    struct Row {
        Key key;
        Hit hit;
    };
    // Hits that began at or after sinceMs, newest first, each older than `after`; at most limit of them.
    std::vector<Row> newest(std::int64_t sinceMs, Key after, int limit);
    // Every hit that began at or after sinceMs, newest first, one at a time.
    bool forEach(std::int64_t sinceMs, const std::function<void(const Hit&)>& each);

    struct ChannelBusy {
        std::int16_t code = 0;
        std::string tag;
        std::string channel;
        std::int64_t busyMs = 0; // the part of its hits inside the span
        std::int64_t hits = 0;
    };
    // Busy time per code over [sinceMs, untilMs), most recent labels; kAll takes the whole log.
    std::vector<ChannelBusy> busyPerChannel(std::int64_t sinceMs, std::int64_t untilMs);

    struct Cell {
        std::int16_t code = 0;
        int bucket = 0;
        std::int64_t busyMs = 0; // may exceed a bucket: a long hit is counted where it begins
        std::int64_t hits = 0;
    };
    // The span cut into `buckets` equal parts; busy time per code and part. kAll starts at the first hit.
    std::vector<Cell> timeline(std::int64_t sinceMs, std::int64_t untilMs, int buckets);
    // Where a kAll span begins: the first hit's start, or none in an empty log.
    std::optional<std::int64_t> firstStartMs();

private:
    using Statement = SqliteStatement;

    bool checkExisting();
    bool createSchema();
    bool upgrade(std::int64_t fromVersion);
    bool exec(const char* sql);
    Statement prepare(const char* sql);
    bool fail(std::string reason);
    bool failFromDb(const std::string& doing);

    SqliteDb db_;
    Statement insert_;
    std::filesystem::path path_;
    std::string error_;
    std::uint64_t revision_ = 0;
    std::int64_t lastRowid_ = 0;
};

} // namespace qlm::activity
