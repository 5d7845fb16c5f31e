/*
 * Exercises the activity log's SQLite file from end to end. A new log comes up in WAL mode with
 * schema version 2 and the application id. A version-1 log is upgraded without losing hits or
 * totals. Every foreign, newer, damaged, altered, unowned or read-only file is refused and left
 * byte-for-byte as it was. The query fixture writes four known hits and checks per-channel busy
 * time, timeline buckets, newest-first paging, clearing and the query plans behind them.
 */
#include "activity/ActivityLog.h"
#include "support/Child.h"
#include "support/ExclusiveLock.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace qlm::test {
namespace {

using activity::ActivityLog;
using activity::Hit;
using activity::ScanMode;

namespace fs = std::filesystem;

// The whole file is read as raw bytes, so a refused open can be compared byte-for-byte with the
// file as it was before.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tag and channel are derived from the code. For code 45 the tag is "27.45" and the channel
// "5" (45 % 40).
Hit hitOf(std::int64_t start, std::int64_t end, std::int16_t code, const std::string& id = "") {
    Hit hit;
    hit.startMs = start;
    hit.endMs = end;
    hit.code = code;
    hit.tag = "27." + std::to_string(code);
    hit.channel = std::to_string(code % 40);
    hit.id = id;
    hit.source = "QLM4.mdb";
    hit.mode = ScanMode::Scan;
    return hit;
}

TEST(ActivityLog, ANewLogIsMarkedAsOursInWalMode) {
    TempDir dir;
    // Neither deeper nor qlm exists yet, so the open must create the folders too.
    const auto path = dir.file("deeper/qlm/activity.db");
    {
        ActivityLog log;
        ASSERT_TRUE(log.open(path)) << log.error();
        // The comma and quotes in the id check that text round-trips unchanged.
        ASSERT_TRUE(log.write(hitOf(1000, 2500, 45, "Lima, \"base\"")));
    }
    // These checks run after the log has gone out of scope and closed, through a separate
    // connection.
    EXPECT_EQ(queryRows(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(queryRows(path, "PRAGMA user_version"), std::vector<std::string>{"2"});
    EXPECT_EQ(queryRows(path, "PRAGMA application_id"),
              std::vector<std::string>{std::to_string(ActivityLog::kApplicationId)});
    // The hit survives a new start, with every field.
    ActivityLog again;
    ASSERT_TRUE(again.open(path)) << again.error();
    // kAll with an empty key starts from the newest hit with no lower bound on its start.
    const auto rows = again.newest(ActivityLog::kAll, {}, 10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].hit.startMs, 1000);
    EXPECT_EQ(rows[0].hit.endMs, 2500);
    EXPECT_EQ(rows[0].hit.code, 45);
    EXPECT_EQ(rows[0].hit.tag, "27.45");
    EXPECT_EQ(rows[0].hit.id, "Lima, \"base\"");
    EXPECT_EQ(rows[0].hit.source, "QLM4.mdb");
    EXPECT_EQ(rows[0].hit.mode, ScanMode::Scan);
}

// activity-v1.db was written by the QLM before clips (log version 1): five hits with quotes, a line break,
// text beyond ASCII, an empty channel and a hit of no length.
TEST(ActivityLog, ALogOfThePreviousVersionKeepsEveryHitAndGainsClips) {
    TempDir dir;
    const auto path = dir.file("activity.db");
    // The test works on a copy, so the checked-in v1 file is never upgraded.
    fs::copy_file(fs::path(QLM_ACTIVITY_TEST_DATA) / "activity-v1.db", path);
    // The hits, hourly totals and code totals are gathered in a fixed order, so a snapshot before
    // the upgrade can be compared with one after.
    const auto everything = [&] {
        auto rows = queryRows(path, "SELECT id, start_ms, end_ms, code, tag, channel, station, source, mode "
                                    "FROM hit ORDER BY id");
        for (const auto& row : queryRows(path, "SELECT * FROM hit_hour ORDER BY hour, code"))
            rows.push_back(row);
        for (const auto& row : queryRows(path, "SELECT * FROM code_total ORDER BY code"))
            rows.push_back(row);
        return rows;
    };
    ASSERT_EQ(queryRows(path, "PRAGMA user_version"), std::vector<std::string>{"1"});
    const auto before = everything();
    ASSERT_EQ(queryRows(path, "SELECT count(*) FROM hit"), std::vector<std::string>{"5"});
    {
        ActivityLog log;
        ASSERT_TRUE(log.open(path)) << log.error();
        // Opening moves the file to version 2 without touching any existing row.
        EXPECT_EQ(everything(), before); // every hit and total as it was
        const auto rows = log.newest(ActivityLog::kAll, {}, 10);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[4].hit.id, "Lima, \"base\"");
        EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](auto& row) { return row.hit.clip.empty(); }));
        // This hit is the first written after the upgrade, and its clip is attached through the
        // rowid the write returns.
        ASSERT_TRUE(log.write(hitOf(1'797'100'000'000, 1'797'100'001'000, 45)));
        ASSERT_TRUE(log.setClip(log.lastRowid(), "/clips/a.flac"));
    }
    EXPECT_EQ(queryRows(path, "PRAGMA user_version"), std::vector<std::string>{"2"});
    EXPECT_EQ(queryRows(path, "SELECT count(*) FROM hit"), std::vector<std::string>{"6"});
    // coalesce turns a NULL clip into "-", so only the new sixth hit has a clip.
    EXPECT_EQ(queryRows(path, "SELECT coalesce(clip, '-') FROM hit ORDER BY id"),
              (std::vector<std::string>{"-", "-", "-", "-", "-", "/clips/a.flac"}));
    // Opens again as it is now; a clip taken by the cap leaves its hit.
    ActivityLog again;
    ASSERT_TRUE(again.open(path)) << again.error();
    // Dropping a clip clears the clip on its hit, but the hit itself stays, as the count of 6
    // shows.
    ASSERT_TRUE(again.dropClip("/clips/a.flac"));
    EXPECT_TRUE(again.newest(ActivityLog::kAll, {}, 1)[0].hit.clip.empty());
    EXPECT_EQ(queryRows(path, "SELECT count(*) FROM hit"), std::vector<std::string>{"6"});
}

TEST(ActivityLog, AnEmptyFileBecomesALog) {
    TempDir dir;
    // The file is zero bytes long and exists before the open.
    const auto path = dir.write("activity.db", "");
    ActivityLog log;
    ASSERT_TRUE(log.open(path)) << log.error();
    EXPECT_TRUE(log.write(hitOf(1, 2, 3)));
}

// name becomes the test's name, make builds the unwanted file in the temp folder, and says is a
// phrase the error must contain.
struct RefusedFile {
    const char* name;
    std::function<fs::path(const TempDir&)> make;
    const char* says;
};

class ActivityLogRefuses : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(ActivityLogRefuses, AFileThatIsNotOursIsLeftAsItIs) {
    TempDir dir;
    const fs::path path = GetParam().make(dir);
    const std::string before = bytesOf(path);
    ActivityLog log;
    EXPECT_FALSE(log.open(path));
    EXPECT_FALSE(log.isOpen());
    // Each error must name the file, give the reason and say the file was left as it is.
    EXPECT_NE(log.error().find(path.string()), std::string::npos) << log.error();
    EXPECT_NE(log.error().find(GetParam().says), std::string::npos) << log.error();
    EXPECT_NE(log.error().find("left as it is"), std::string::npos) << log.error();
    EXPECT_EQ(bytesOf(path), before);
    // A WAL-mode open would leave a -wal file beside the log, so its absence shows the log never
    // got that far.
    EXPECT_FALSE(fs::exists(path.string() + "-wal"));
    EXPECT_FALSE(log.write(hitOf(1, 2, 3)));
}

// This builds a real log with one hit and then leaves WAL mode. The hit then lives in the main
// file, so later edits and byte comparisons see all of it.
fs::path ourLog(const TempDir& dir) {
    const auto path = dir.file("activity.db");
    ActivityLog log;
    log.open(path);
    log.write(hitOf(1000, 2000, 7));
    log.close();
    execSql(path, "PRAGMA journal_mode=DELETE");
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActivityLogRefuses,
    ::testing::Values(
        RefusedFile{"NewerVersion",
                    [](const TempDir& dir) {
                        const auto path = ourLog(dir);
                        // The version is one past what this build knows.
                        execSql(path,
                                "PRAGMA user_version = " + std::to_string(ActivityLog::kSchemaVersion + 1));
                        return path;
                    },
                    "newer QLM"},
        RefusedFile{"AnotherProgramsDatabase",
                    [](const TempDir& dir) {
                        const auto path = dir.file("activity.db");
                        // This is a valid SQLite database whose only table belongs to someone
                        // else.
                        execSql(path, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES ('mine');");
                        return path;
                    },
                    "not a QLM activity log"},
        RefusedFile{"TheFrequencyTable",
                    [](const TempDir& dir) {
                        // This is a frequency database, a QLM file of the other kind, under the
                        // log's name.
                        return makeDatabase(dir.file("activity.db"), {{45, "27.255", "CB 23"}});
                    },
                    "not a QLM activity log"},
        RefusedFile{"TextFile",
                    [](const TempDir& dir) {
                        // The content is plain text with no SQLite header.
                        return dir.write("activity.db", std::string(5000, 'x') + "\nnot a database\n");
                    },
                    "damaged or is not a database"},
        RefusedFile{"DamagedLog",
                    [](const TempDir& dir) {
                        const auto path = ourLog(dir);
                        // Scribbles over the schema on the first page, keeping the 100-byte header.
                        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                        // Writing from offset 100 keeps the file header intact, so the file still
                        // opens as SQLite and the damage must be found in the schema.
                        f.seekp(100);
                        const std::string junk(3000, '\x5a');
                        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                        return path;
                    },
                    "damaged"},
        RefusedFile{"DamagedBehindAnIntactSchema",
                    [](const TempDir& dir) {
                        const auto path = dir.file("activity.db");
                        {
                            ActivityLog log;
                            log.open(path);
                            // With 2000 hits the hit table spans many leaf pages. The codes cycle
                            // through 0 to 39.
                            for (int i = 0; i < 2000; ++i)
                                log.write(hitOf(i * 1000, i * 1000 + 500, static_cast<std::int16_t>(i % 40)));
                        }
                        execSql(path, "PRAGMA journal_mode=DELETE");
                        // The first leaf of the hits, away from the right edge where a new hit goes.
                        const int page = std::stoi(queryRows(path, "SELECT min(pageno) FROM dbstat WHERE "
                                                                   "name = 'hit' AND pagetype = 'leaf'")[0]);
                        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                        // Page numbers start at 1, and the offset takes a page as 4096 bytes: page
                        // 3, for example, starts at byte 8192.
                        f.seekp((page - 1) * 4096);
                        const std::string junk(4096, '\x5a');
                        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                        return path;
                    },
                    "is damaged: its pages do not check out"},
        RefusedFile{"AnExtraIndex",
                    [](const TempDir& dir) {
                        const auto path = ourLog(dir);
                        // An index the log never made must be named in the error.
                        execSql(path, "CREATE INDEX mine ON hit(tag)");
                        return path;
                    },
                    "index mine"},
        RefusedFile{"AChangedTrigger",
                    [](const TempDir& dir) {
                        const auto path = ourLog(dir);
                        // The trigger keeps its name but gets a new body, so the check must
                        // compare bodies, not just names.
                        execSql(path,
                                "DROP TRIGGER hit_removed; CREATE TRIGGER hit_removed AFTER DELETE ON hit "
                                "BEGIN DELETE FROM code_total; END;");
                        return path;
                    },
                    "trigger hit_removed"},
        RefusedFile{"OursWithoutItsClips",
                    [](const TempDir& dir) {
                        const auto path = ourLog(dir);
                        // A version-2 log that lacks the clip column and its index reads as
                        // damaged.
                        execSql(path, "DROP INDEX hit_clip; ALTER TABLE hit DROP COLUMN clip");
                        return path;
                    },
                    "damaged"},
        RefusedFile{"OursWithoutItsTables",
                    [](const TempDir& dir) {
                        const auto path = ourLog(dir);
                        execSql(path, "DROP TABLE code_total");
                        return path;
                    },
                    "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

// A trigger added to a log of the right kind runs at every write: one that never ends would hang the
// program at its first hit.
TEST(ActivityLog, AnEndlessTriggerAddedToTheLogIsRefusedAtOpen) {
    TempDir dir;
    const auto path = ourLog(dir);
    // The recursive count never ends, so any insert into hit would hang.
    execSql(path, "CREATE TRIGGER spin AFTER INSERT ON hit BEGIN SELECT count(*) FROM (WITH RECURSIVE "
                  "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n); END;");
    const std::string before = bytesOf(path);
    // The open runs in a child process with a 20-second alarm, so a hang ends the child instead of
    // the test run. An empty result means the open was refused naming the trigger spin.
    const std::string failure = runInChild([&]() -> std::string {
        ::alarm(20);
        ActivityLog log;
        if (log.open(path))
            return log.write(hitOf(5000, 6000, 9)) ? "the hit was written" : "opened: " + log.error();
        return log.error().find("trigger spin") != std::string::npos ? "" : "reason: " + log.error();
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(bytesOf(path), before);
}

// Someone else's file behind a link, or a log in a folder others may write, is not the user's log.
TEST(ActivityLog, ALogThatIsNotTheUsersOwnIsLeftAlone) {
    // Only root can hand a file to another user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    TempDir dir;
    const auto theirs = ourLog(dir);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    fs::create_directory(dir.file("mine"));
    const auto link = dir.file("mine/activity.db");
    // The link sits in the user's own folder but leads to a file of another user. The error names
    // the link's path.
    fs::create_symlink(theirs, link);
    const std::string before = bytesOf(theirs);
    ActivityLog log;
    EXPECT_FALSE(log.open(link));
    EXPECT_NE(log.error().find(link.string()), std::string::npos) << log.error();
    EXPECT_NE(log.error().find("owned by nobody"), std::string::npos) << log.error();
    EXPECT_EQ(bytesOf(theirs), before);

    fs::create_directory(dir.file("open"));
    // The folder is writable by every user. The open is refused before any file is created there.
    fs::permissions(dir.file("open"), fs::perms::all);
    EXPECT_FALSE(log.open(dir.file("open/activity.db")));
    EXPECT_NE(log.error().find("can be written by other users"), std::string::npos) << log.error();
    EXPECT_FALSE(fs::exists(dir.file("open/activity.db")));
}

TEST(ActivityLog, AReadOnlyLogIsRefused) {
    TempDir dir;
    const auto path = ourLog(dir);
    ::chmod(path.c_str(), 0444);
    const int status = runUnprivileged([&] {
        ActivityLog log;
        if (log.open(path))
            return 1;
        return log.error().find("read-only") != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

TEST(ActivityLog, AWriteIntoALockedFileFailsWithAReason) {
    TempDir dir;
    const auto path = dir.file("activity.db");
    ActivityLog log;
    ASSERT_TRUE(log.open(path)) << log.error();
    // The lock is taken after the open succeeds, so it is the write that must fail, and its error
    // must say locked.
    ExclusiveLock other(path);
    EXPECT_FALSE(log.write(hitOf(1, 2, 3)));
    EXPECT_NE(log.error().find("locked"), std::string::npos) << log.error();
}

// The four hits are: code 30 from 10 to 12 s and from 20 to 21 s, code 45 from 5 to 15 s, and code
// 74 for half a second starting five hours before zero.
class ActivityLogQueries : public ::testing::Test {
protected:
    TempDir dir;
    ActivityLog log;
    void SetUp() override {
        ASSERT_TRUE(log.open(dir.file("activity.db"))) << log.error();
        // Code 30: two hits; code 45: one long hit across the span's start; code 74 one hit long ago.
        for (const Hit& hit : {hitOf(10'000, 12'000, 30), hitOf(20'000, 21'000, 30), hitOf(5'000, 15'000, 45),
                               hitOf(-3'600'000 * 5, -3'600'000 * 5 + 500, 74)})
            ASSERT_TRUE(log.write(hit)) << log.error();
    }
};

TEST_F(ActivityLogQueries, BusyTimeIsClippedToTheSpan) {
    // Over 8 to 22 s, code 30 is busy 2000 + 1000 = 3000 ms and code 45 from 8 to 15 s. The code
    // 74 hit lies outside the span.
    auto busy = log.busyPerChannel(8'000, 22'000);
    std::sort(busy.begin(), busy.end(), [](auto& a, auto& b) { return a.code < b.code; });
    ASSERT_EQ(busy.size(), 2u);
    EXPECT_EQ(busy[0].code, 30);
    EXPECT_EQ(busy[0].busyMs, 3'000);
    EXPECT_EQ(busy[0].hits, 2);
    EXPECT_EQ(busy[0].tag, "27.30");
    EXPECT_EQ(busy[1].code, 45);
    EXPECT_EQ(busy[1].busyMs, 7'000); // 8 s to 15 s
    // Span ends inside a hit.
    busy = log.busyPerChannel(0, 11'000);
    ASSERT_EQ(busy.size(), 2u);
    EXPECT_EQ(busy[0].busyMs + busy[1].busyMs, 1'000 + 6'000);
}

TEST_F(ActivityLogQueries, TheWholeLogComesFromTheTotals) {
    // kAll reads the running totals: 3000 ms for code 30, 10000 for code 45 and 500 for code 74.
    auto busy = log.busyPerChannel(ActivityLog::kAll, 0);
    std::sort(busy.begin(), busy.end(), [](auto& a, auto& b) { return a.code < b.code; });
    ASSERT_EQ(busy.size(), 3u);
    EXPECT_EQ(busy[0].busyMs, 3'000);
    EXPECT_EQ(busy[1].busyMs, 10'000);
    EXPECT_EQ(busy[2].code, 74);
    EXPECT_EQ(busy[2].busyMs, 500);
    EXPECT_EQ(busy[2].tag, "27.74");
    EXPECT_EQ(log.firstStartMs(), -3'600'000 * 5);
}

TEST_F(ActivityLogQueries, TimelineBucketsPerCode) {
    // 0 to 30 s in three buckets of 10 s.
    auto cells = log.timeline(0, 30'000, 3);
    std::sort(cells.begin(), cells.end(),
              [](auto& a, auto& b) { return std::tie(a.code, a.bucket) < std::tie(b.code, b.bucket); });
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(std::tie(cells[0].code, cells[0].bucket, cells[0].busyMs),
              std::make_tuple(std::int16_t{30}, 1, std::int64_t{2'000}));
    EXPECT_EQ(std::tie(cells[1].code, cells[1].bucket, cells[1].busyMs),
              std::make_tuple(std::int16_t{30}, 2, std::int64_t{1'000}));
    EXPECT_EQ(std::tie(cells[2].code, cells[2].bucket, cells[2].busyMs),
              std::make_tuple(std::int16_t{45}, 0, std::int64_t{10'000}));
    // The whole log: hourly cells from the first hit's hour.
    cells = log.timeline(ActivityLog::kAll, 3'600'000, 6);
    ASSERT_EQ(cells.size(), 3u);
    std::int64_t total = 0;
    for (const auto& cell : cells)
        total += cell.busyMs;
    EXPECT_EQ(total, 13'500);
}

TEST_F(ActivityLogQueries, NewestFirstInPagesAndClear) {
    // This hit ties with a code 30 hit at 20 s but comes first, because the newer id wins a tie.
    ASSERT_TRUE(log.write(hitOf(20'000, 20'500, 12))); // the same start as another hit
    std::vector<std::int16_t> codes;
    ActivityLog::Key after;
    for (;;) {
        // A lower bound of 0 leaves out the code 74 hit, which starts before zero. Pages of two
        // give [12, 30], then [30, 45], then an empty page that ends the loop.
        const auto page = log.newest(0, after, 2);
        for (const auto& row : page)
            codes.push_back(row.hit.code);
        if (page.size() < 2)
            break;
        // The last row's key resumes the next page right after it, with no offset.
        after = page.back().key;
    }
    EXPECT_EQ(codes, (std::vector<std::int16_t>{12, 30, 30, 45}));
    std::vector<std::int16_t> streamed;
    // forEach from 0 must stream the same hits in the same order as the pages.
    ASSERT_TRUE(log.forEach(0, [&](const Hit& hit) { streamed.push_back(hit.code); }));
    EXPECT_EQ(streamed, codes);

    // Hits deleted by another tool leave the totals right.
    execSql(dir.file("activity.db"), "DELETE FROM hit WHERE code = 45");
    auto busy = log.busyPerChannel(ActivityLog::kAll, 0);
    EXPECT_EQ(busy.size(), 3u);
    EXPECT_TRUE(std::none_of(busy.begin(), busy.end(), [](auto& b) { return b.code == 45; }));
    EXPECT_EQ(log.timeline(ActivityLog::kAll, 3'600'000, 6).size(), 3u); // 30, 12 and 74 left

    // The revision must grow on clear, so views can notice the change.
    const auto revision = log.revision();
    ASSERT_TRUE(log.clear()) << log.error();
    EXPECT_GT(log.revision(), revision);
    EXPECT_TRUE(log.newest(ActivityLog::kAll, {}, 10).empty());
    EXPECT_TRUE(log.busyPerChannel(ActivityLog::kAll, 0).empty());
    // The totals keep up after a clear.
    ASSERT_TRUE(log.write(hitOf(1, 3, 9)));
    ASSERT_EQ(log.busyPerChannel(ActivityLog::kAll, 0).size(), 1u);
    EXPECT_EQ(log.busyPerChannel(ActivityLog::kAll, 0)[0].busyMs, 2);
}

TEST_F(ActivityLogQueries, TheViewsQueriesUseIndexes) {
    const auto plan = [&](const std::string& sql) {
        std::string all;
        for (const auto& row : queryRows(dir.file("activity.db"), "EXPLAIN QUERY PLAN " + sql))
            all += row + "\n";
        return all;
    };
    const auto page =
        plan("SELECT id, tag FROM hit WHERE start_ms >= 5 AND (start_ms < 9 OR (start_ms = 9 AND "
             "id < 3)) ORDER BY start_ms DESC, id DESC LIMIT 200");
    EXPECT_NE(page.find("USING INDEX hit_start"), std::string::npos) << page;
    EXPECT_EQ(page.find("TEMP B-TREE"), std::string::npos) << page; // no sort of the whole span
    // The busy-time query must be answered from the hit_span index alone.
    const auto span = plan("SELECT code, sum(min(end_ms, 9) - max(start_ms, 5)) FROM hit WHERE end_ms >= 5 "
                           "AND start_ms < 9 GROUP BY code");
    EXPECT_NE(span.find("COVERING INDEX hit_span"), std::string::npos) << span;
}

} // namespace
} // namespace qlm::test
