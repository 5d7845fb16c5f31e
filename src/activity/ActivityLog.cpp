/*
 * Keeps a SQLite record of hits, each a time span with a code, tag, channel, station, source, mode
 * and an optional clip path, and answers paging, export and busy-time queries over it. open()
 * refuses a file that is untrusted, read-only, foreign, newer, altered or damaged before changing
 * it. It gives a new or empty file the full schema, upgrades an older one step by step, switches
 * to WAL, and prepares the insert that write() reuses. Triggers keep per-hour and per-code totals
 * in step with inserts and deletes, so whole-log queries read those tables and span queries read
 * the hits.
 */
#include "activity/ActivityLog.h"

#include "core/UserFolders.h"
#include "settings/FileTrust.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace qlm::activity {

namespace fs = std::filesystem;

namespace {

// One hour in milliseconds, which is the width of a hit_hour row. timeline() uses it to round the
// whole log's start down to an hour.
constexpr std::int64_t kHourMs = 3'600'000;
// Every refusal that leaves an existing file untouched ends with this text.
constexpr const char* kLeftAlone = "it is left as it is and no activity is recorded.";

// On each insert, the trigger adds the hit's length and one hit to the hit_hour row for its start
// hour and code, and to its code's code_total row, creating either row on first use. code_total
// also takes the newest tag and channel. Example: a hit from 3 601 000 to 3 603 000 with code 40
// adds 2000 ms to hour 1, code 40.
constexpr const char* kSchema = R"sql(
CREATE TABLE hit(
  id INTEGER PRIMARY KEY,
  start_ms INTEGER NOT NULL,
  end_ms INTEGER NOT NULL,
  code INTEGER NOT NULL,
  tag TEXT NOT NULL,
  channel TEXT NOT NULL,
  station TEXT NOT NULL,
  source TEXT NOT NULL,
  mode TEXT NOT NULL);
CREATE INDEX hit_start ON hit(start_ms);
CREATE INDEX hit_span ON hit(end_ms, start_ms, code);
CREATE TABLE hit_hour(
  hour INTEGER NOT NULL,
  code INTEGER NOT NULL,
  busy_ms INTEGER NOT NULL,
  hits INTEGER NOT NULL,
  PRIMARY KEY(hour, code)) WITHOUT ROWID;
CREATE TABLE code_total(
  code INTEGER PRIMARY KEY,
  tag TEXT NOT NULL,
  channel TEXT NOT NULL,
  busy_ms INTEGER NOT NULL,
  hits INTEGER NOT NULL);
CREATE TRIGGER hit_added AFTER INSERT ON hit BEGIN
  INSERT INTO hit_hour(hour, code, busy_ms, hits)
    VALUES (new.start_ms / 3600000, new.code, new.end_ms - new.start_ms, 1)
    ON CONFLICT(hour, code) DO UPDATE SET busy_ms = busy_ms + excluded.busy_ms, hits = hits + 1;
  INSERT INTO code_total(code, tag, channel, busy_ms, hits)
    VALUES (new.code, new.tag, new.channel, new.end_ms - new.start_ms, 1)
    ON CONFLICT(code) DO UPDATE SET tag = excluded.tag, channel = excluded.channel,
      busy_ms = busy_ms + excluded.busy_ms, hits = hits + 1;
END;
)sql";

// Kept apart: clearing the log drops it for one sweep and makes it again.
constexpr const char* kRemovedTrigger = R"sql(
CREATE TRIGGER hit_removed AFTER DELETE ON hit BEGIN
  UPDATE hit_hour SET busy_ms = busy_ms - (old.end_ms - old.start_ms), hits = hits - 1
    WHERE hour = old.start_ms / 3600000 AND code = old.code;
  DELETE FROM hit_hour WHERE hour = old.start_ms / 3600000 AND code = old.code AND hits <= 0;
  UPDATE code_total SET busy_ms = busy_ms - (old.end_ms - old.start_ms), hits = hits - 1 WHERE code = old.code;
END;
)sql";

// Version 2: a hit names its audio clip (a path, NULL when it has none). A version 1 log takes this step
// when it opens; its hits stay as they are, without clips.
constexpr const char* kClipStep = R"sql(
ALTER TABLE hit ADD COLUMN clip TEXT;
CREATE INDEX hit_clip ON hit(clip) WHERE clip IS NOT NULL;
)sql";

// The log's schema, version by version: the first step makes a new log; each later step brings a log of
// the version before up to its own. A log of version v must hold exactly what steps 1 to v make.
const std::vector<std::vector<std::string_view>>& schemaSteps() {
    // Entry v is the step from version v to version v+1.
    static const std::vector<std::vector<std::string_view>> steps = {
        {kSchema, kRemovedTrigger},
        {kClipStep},
    };
    return steps;
}

// What steps 1 to version make.
std::vector<std::string_view> schemaOf(std::int64_t version) {
    std::vector<std::string_view> statements;
    // Version 2 gives kSchema, kRemovedTrigger and kClipStep in that order, version 1 gives only
    // the first two, and version 0 gives nothing. checkExisting compares a file against exactly
    // this list.
    for (std::int64_t v = 0; v < version; ++v) {
        const auto& step = schemaSteps()[static_cast<std::size_t>(v)];
        statements.insert(statements.end(), step.begin(), step.end());
    }
    return statements;
}

// This is the column order readHit expects, with the clip last.
constexpr const char* kColumns = "start_ms, end_ms, code, tag, channel, station, source, mode, clip";

// SQLITE_STATIC lets SQLite use the text without copying it, so the string must outlive the step.
// write() resets and clears its bindings before its strings go away.
int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Reads kColumns from the column `first` on.
void readHit(sqlite3_stmt* s, int first, Hit& hit) {
    // The station column is read into hit.id, just as write() binds hit.id into the station
    // column.
    hit.startMs = sqlite3_column_int64(s, first);
    hit.endMs = sqlite3_column_int64(s, first + 1);
    hit.code = static_cast<std::int16_t>(sqlite3_column_int(s, first + 2));
    hit.tag = columnText(s, first + 3);
    hit.channel = columnText(s, first + 4);
    hit.id = columnText(s, first + 5);
    hit.source = columnText(s, first + 6);
    hit.mode = modeFromName(columnText(s, first + 7));
    hit.clip = columnText(s, first + 8);
}

} // namespace

fs::path ActivityLog::defaultPath() { return UserFolders::data() / "activity.db"; }

ActivityLog::ActivityLog() = default;
ActivityLog::~ActivityLog() = default;

// Stores the reason and returns false, so a failing path can end with return fail(...).
bool ActivityLog::fail(std::string reason) {
    error_ = std::move(reason);
    return false;
}

// Has db_ take up its current error, then builds the message from the log's path, what could not
// be done, and that error.
bool ActivityLog::failFromDb(const std::string& doing) {
    db_.failFromDb();
    return fail("The activity log " + path_.string() + " " + doing + ": " + db_.error() + ".");
}

bool ActivityLog::exec(const char* sql) { return db_.exec(sql); }

ActivityLog::Statement ActivityLog::prepare(const char* sql) {
    db_.startClock();
    return db_.prepare(sql);
}

// Any open log is closed first, so a refused or failed open leaves no database open.
bool ActivityLog::open(const fs::path& path) {
    close();
    path_ = path;
    if (const std::string why = untrustedFile(path); !why.empty())
        return fail("The activity log " + path.string() + " is not used: " + why + "; " + kLeftAlone);
    std::error_code ec;
    // Whether the file exists decides both whether SQLite may create it and whether it is checked
    // or given a fresh schema.
    const bool exists = fs::exists(path, ec);
    if (!exists) {
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            return fail("The folder of the activity log " + path.string() +
                        " cannot be made: " + ec.message() + ".");
    }
    // Its triggers keep the totals; they run only once the schema is known to be exactly QLM's.
    if (!db_.open(path.string(), {.create = !exists, .triggers = true})) {
        fail("The activity log " + path.string() + " cannot be opened: " + db_.error() + ".");
        return false;
    }
    // A read-only log could never take a hit, so it is closed and refused.
    if (db_.readOnly()) {
        db_.close();
        return fail("The activity log " + path.string() + " is read-only, so no activity is recorded.");
    }
    // A failed check skips the WAL switch and closes below. A failed switch closes here.
    const bool ok = exists ? checkExisting() : createSchema();
    // WAL only once the file is known to be ours: switching writes the file's header.
    if (ok && !exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;")) {
        failFromDb("cannot be switched to WAL mode");
        db_.close();
        return false;
    }
    if (!ok) {
        db_.close();
        return false;
    }
    // The insert leaves the clip out, so a new hit has no clip until setClip names one.
    insert_ = prepare("INSERT INTO hit(start_ms, end_ms, code, tag, channel, station, source, mode) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert_) {
        failFromDb("cannot be written");
        close();
        return false;
    }
    // Opening counts as a new revision, as does each later write, clip change or clear.
    ++revision_;
    return true;
}

bool ActivityLog::checkExisting() {
    const std::string name = path_.string();
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    {
        Statement read = prepare("SELECT (SELECT application_id FROM pragma_application_id), "
                                 "(SELECT user_version FROM pragma_user_version), "
                                 "(SELECT count(*) FROM sqlite_schema)");
        // A file that SQLite cannot read these three values from is refused without any change.
        if (!read || sqlite3_step(read.get()) != SQLITE_ROW)
            return fail("The activity log " + name + " is damaged or is not a database; " + kLeftAlone);
        applicationId = sqlite3_column_int64(read.get(), 0);
        version = sqlite3_column_int64(read.get(), 1);
        objects = sqlite3_column_int64(read.get(), 2);
    }
    // A zero id, a zero version and no objects mean a database with nothing in it, such as a
    // zero-length file, and it gets the full schema.
    if (applicationId == 0 && version == 0 && objects == 0)
        return createSchema(); // an empty file: nothing to keep
    if (applicationId != kApplicationId)
        return fail("The file " + name + " is not a QLM activity log; " + kLeftAlone);
    if (version > kSchemaVersion)
        return fail("The activity log " + name + " was written by a newer QLM (log version " +
                    std::to_string(version) + "); " + kLeftAlone);
    // Anything QLM does not make (a trigger above all, which would run at every write) and any damage
    // behind an intact header refuse the file before a byte of it changes.
    db_.startClock();
    // A file with QLM's id but no log version is refused.
    if (version < 1)
        return fail("The activity log " + name + " is damaged: it has no log version; " + kLeftAlone);
    // schemaIs compares the file with exactly what steps 1 to version make, so an extra trigger or
    // index refuses it. quickCheck then looks for damage, and either failure leaves db_.error()
    // for the message.
    if (!db_.schemaIs(schemaOf(version)) || !db_.quickCheck())
        return fail("The activity log " + name + " is damaged: " + db_.error() + "; " + kLeftAlone);
    // A file at the current version is ready as it is; an older one goes through upgrade().
    return version == kSchemaVersion || upgrade(version);
}

// The schema, the application id and the version all go in within one transaction. `made` stops at
// the first failing statement, and ROLLBACK then takes back whatever part was made.
bool ActivityLog::createSchema() {
    const std::string pragmas = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
    db_.startClock();
    bool made = exec("BEGIN");
    for (const std::string_view sql : schemaOf(kSchemaVersion))
        made = made && db_.exec(std::string(sql));
    if (!made || !exec(pragmas.c_str()) || !exec("COMMIT")) {
        failFromDb("cannot be made");
        exec("ROLLBACK");
        return false;
    }
    return true;
}

// BEGIN IMMEDIATE takes the write lock before the first step. Steps run from index `from`, so a
// version 1 log starts at the clip step. The new version is set in the same transaction, so a
// failed upgrade keeps the old version and schema.
bool ActivityLog::upgrade(std::int64_t from) {
    db_.startClock();
    bool done = exec("BEGIN IMMEDIATE");
    for (std::int64_t v = from; done && v < kSchemaVersion; ++v) {
        for (const std::string_view sql : schemaSteps()[static_cast<std::size_t>(v)])
            done = done && db_.exec(std::string(sql));
    }
    if (done && exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str()) && exec("COMMIT"))
        return true;
    failFromDb("cannot be brought up to this QLM's log version");
    exec("ROLLBACK");
    return false;
}

// The prepared insert is released before the database it was prepared on.
void ActivityLog::close() {
    insert_.reset();
    db_.close();
}

bool ActivityLog::write(const Hit& hit) {
    // Only a successful open() sets insert_, so this also serves as the check that the log is
    // open.
    if (!insert_)
        return fail("The activity log is not open.");
    db_.startClock();
    sqlite3_stmt* s = insert_.get();
    const std::string mode(modeName(hit.mode));
    sqlite3_bind_int64(s, 1, hit.startMs);
    // An end before the start is stored as the start, so the triggers add 0 ms instead of a
    // negative time: start 1000 with end 900 counts 0.
    sqlite3_bind_int64(s, 2, std::max(hit.endMs, hit.startMs));
    sqlite3_bind_int(s, 3, hit.code);
    bindText(s, 4, hit.tag);
    bindText(s, 5, hit.channel);
    bindText(s, 6, hit.id);
    bindText(s, 7, hit.source);
    bindText(s, 8, mode);
    const int rc = sqlite3_step(s);
    // The statement is reset and cleared after every step, success or not, so the next write
    // starts fresh and no binding keeps this hit's strings.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE)
        return failFromDb("cannot be written");
    // The new hit's rowid stays in lastRowid_.
    lastRowid_ = sqlite3_last_insert_rowid(db_.get());
    ++revision_;
    return true;
}

bool ActivityLog::setClip(std::int64_t rowid, const std::string& clip) {
    if (!db_.isOpen())
        return fail("The activity log is not open.");
    db_.startClock();
    Statement s = prepare("UPDATE hit SET clip = ?2 WHERE id = ?1");
    if (!s)
        return failFromDb("cannot be written");
    sqlite3_bind_int64(s.get(), 1, rowid);
    // An empty clip leaves ?2 unbound, which SQLite reads as NULL, so the hit's clip is cleared.
    // An unknown rowid changes nothing and still returns true.
    if (!clip.empty())
        bindText(s.get(), 2, clip);
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        return failFromDb("cannot be written");
    ++revision_;
    return true;
}

bool ActivityLog::dropClip(const std::string& clip) {
    if (!db_.isOpen())
        return fail("The activity log is not open.");
    db_.startClock();
    // Every hit that names this clip loses it; if none does, that is not a failure.
    Statement s = prepare("UPDATE hit SET clip = NULL WHERE clip = ?1");
    if (!s)
        return failFromDb("cannot be written");
    bindText(s.get(), 1, clip);
    if (sqlite3_step(s.get()) != SQLITE_DONE)
        return failFromDb("cannot be written");
    ++revision_;
    return true;
}

bool ActivityLog::clear() {
    if (!db_.isOpen())
        return fail("The activity log is not open.");
    db_.startClock();
    // Without the delete trigger the hits go in one sweep instead of one total update per hit.
    if (!exec("BEGIN IMMEDIATE"))
        return failFromDb("cannot be cleared");
    // The drop fails if hit_removed is missing. Any failure rolls back, which restores the trigger
    // and the rows.
    const bool ok =
        exec("DROP TRIGGER hit_removed; DELETE FROM hit; DELETE FROM hit_hour; DELETE FROM code_total;") &&
        exec(kRemovedTrigger) && exec("COMMIT");
    if (!ok) {
        failFromDb("cannot be cleared");
        exec("ROLLBACK");
        return false;
    }
    ++revision_;
    return true;
}

// Pages by key: it returns hits starting at or after sinceMs and strictly before `after` in
// (start_ms, id) order, newest first, at most `limit` of them. With after = {5000, 12}, the result
// holds hits starting before 5000, plus those at 5000 with an id below 12.
std::vector<ActivityLog::Row> ActivityLog::newest(std::int64_t sinceMs, Key after, int limit) {
    std::vector<Row> rows;
    if (!db_.isOpen())
        return rows;
    static const std::string sql = std::string("SELECT id, ") + kColumns +
                                   " FROM hit WHERE start_ms >= ?1 AND (start_ms < ?2 OR (start_ms = ?2 AND "
                                   "id < ?3)) ORDER BY start_ms DESC, id DESC LIMIT ?4";
    Statement s = prepare(sql.c_str());
    if (!s)
        return rows;
    sqlite3_bind_int64(s.get(), 1, sinceMs);
    sqlite3_bind_int64(s.get(), 2, after.startMs);
    sqlite3_bind_int64(s.get(), 3, after.rowid);
    sqlite3_bind_int(s.get(), 4, limit);
    rows.reserve(static_cast<std::size_t>(std::max(limit, 0)));
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        Row row;
        // Each row carries its key, so passing the last row's key back as `after` fetches the next
        // page.
        row.key.rowid = sqlite3_column_int64(s.get(), 0);
        readHit(s.get(), 1, row.hit);
        row.key.startMs = row.hit.startMs;
        rows.push_back(std::move(row));
    }
    return rows;
}

bool ActivityLog::forEach(std::int64_t sinceMs, const std::function<void(const Hit&)>& each) {
    if (!db_.isOpen())
        return fail("The activity log is not open.");
    static const std::string sql =
        std::string("SELECT ") + kColumns + " FROM hit WHERE start_ms >= ?1 ORDER BY start_ms DESC, id DESC";
    Statement s = prepare(sql.c_str());
    if (!s)
        return failFromDb("cannot be read");
    sqlite3_bind_int64(s.get(), 1, sinceMs);
    Hit hit;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        // One Hit is reused for every row, so `each` sees its contents only during its own call.
        readHit(s.get(), 0, hit);
        each(hit);
        db_.startClock(); // an export of a long log may take long; each hit must come in time
    }
    // Returns true on SQLITE_DONE; any other result code is reported and returns false.
    return rc == SQLITE_DONE || failFromDb("cannot be read");
}

std::optional<std::int64_t> ActivityLog::firstStartMs() {
    if (!db_.isOpen())
        return std::nullopt;
    Statement s = prepare("SELECT min(start_ms) FROM hit");
    // min() over no rows still gives one row holding NULL, so an empty log is recognised by the
    // column type.
    if (!s || sqlite3_step(s.get()) != SQLITE_ROW || sqlite3_column_type(s.get(), 0) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int64(s.get(), 0);
}

// hit_removed lowers code_total but never deletes from it, so the whole-log query skips codes
// whose hits have fallen to zero. In a span, each hit counts only its part inside [sinceMs,
// untilMs): a hit from 1000 to 5000 in a span starting at 3000 counts 2000 ms. Tag and channel
// come from code_total.
std::vector<ActivityLog::ChannelBusy> ActivityLog::busyPerChannel(std::int64_t sinceMs,
                                                                  std::int64_t untilMs) {
    std::vector<ChannelBusy> result;
    if (!db_.isOpen())
        return result;
    // The whole log comes from the totals per code; a span from the hits that reach into it, clipped to it.
    Statement s =
        sinceMs == kAll
            ? prepare("SELECT code, tag, channel, busy_ms, hits FROM code_total WHERE hits > 0")
            : prepare("SELECT t.code, l.tag, l.channel, t.busy, t.hits FROM "
                      "(SELECT code, sum(min(end_ms, ?2) - max(start_ms, ?1)) AS busy, count(*) AS hits "
                      "FROM hit WHERE end_ms >= ?1 AND start_ms < ?2 GROUP BY code) AS t "
                      "LEFT JOIN code_total AS l ON l.code = t.code");
    if (!s)
        return result;
    if (sinceMs != kAll) {
        sqlite3_bind_int64(s.get(), 1, sinceMs);
        sqlite3_bind_int64(s.get(), 2, untilMs);
    }
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        ChannelBusy busy;
        busy.code = static_cast<std::int16_t>(sqlite3_column_int(s.get(), 0));
        busy.tag = columnText(s.get(), 1);
        busy.channel = columnText(s.get(), 2);
        // A negative sum is shown as 0.
        busy.busyMs = std::max<std::int64_t>(0, sqlite3_column_int64(s.get(), 3));
        busy.hits = sqlite3_column_int64(s.get(), 4);
        result.push_back(std::move(busy));
    }
    return result;
}

// Spreads busy time over `buckets` equal parts of [sinceMs, untilMs), with one cell for each code
// and part that has any. The bucket is (start − since) × buckets / (until − since): since 0, until
// 3 600 000 and 60 buckets put a hit starting at 90 000 in bucket 1.
std::vector<ActivityLog::Cell> ActivityLog::timeline(std::int64_t sinceMs, std::int64_t untilMs,
                                                     int buckets) {
    std::vector<Cell> result;
    if (!db_.isOpen() || buckets <= 0)
        return result;
    // The whole log reads the hour totals, each placed by the start of its hour. A span reads the
    // hits, each placed by its start clipped to the span and counting only its clipped length.
    const bool all = sinceMs == kAll;
    if (all) {
        const auto first = firstStartMs();
        if (!first)
            return result;
        // The whole log starts at the hour of its first hit, so 5 400 000 becomes 3 600 000,
        // because hit_hour knows only whole hours.
        sinceMs = *first / kHourMs * kHourMs;
    }
    // An empty or reversed span returns nothing, which also keeps the query from dividing by zero.
    if (untilMs <= sinceMs)
        return result;
    Statement s =
        all ? prepare("SELECT code, (hour * 3600000 - ?1) * ?3 / (?2 - ?1) AS b, sum(busy_ms), sum(hits) "
                      "FROM hit_hour WHERE hour * 3600000 < ?2 GROUP BY code, b")
            : prepare("SELECT code, (max(start_ms, ?1) - ?1) * ?3 / (?2 - ?1) AS b, "
                      "sum(min(end_ms, ?2) - max(start_ms, ?1)), count(*) "
                      "FROM hit WHERE end_ms >= ?1 AND start_ms < ?2 GROUP BY code, b");
    if (!s)
        return result;
    sqlite3_bind_int64(s.get(), 1, sinceMs);
    sqlite3_bind_int64(s.get(), 2, untilMs);
    sqlite3_bind_int(s.get(), 3, buckets);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        Cell cell;
        cell.code = static_cast<std::int16_t>(sqlite3_column_int(s.get(), 0));
        // Whatever the query computes, the index is held within 0 to buckets − 1.
        cell.bucket = std::clamp(sqlite3_column_int(s.get(), 1), 0, buckets - 1);
        cell.busyMs = std::max<std::int64_t>(0, sqlite3_column_int64(s.get(), 2));
        cell.hits = sqlite3_column_int64(s.get(), 3);
        result.push_back(cell);
    }
    return result;
}

} // namespace qlm::activity
