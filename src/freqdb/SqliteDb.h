#pragma once

#include "freqdb/SqliteHandles.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// A connection to an SQLite file that QLM does not trust, for the frequency table and the activity log
// alike: its schema may not change itself or call functions with side effects, views and attached files
// are off, values and statements are limited in length, and every statement is stopped once it has run
// longer than the time limit from the last startClock(). After a failure, error() holds the reason in
// words ("another program has the file locked").
class SqliteDb {
public:
    struct Options {
        bool create = false;   // make the file when there is none
        bool triggers = false; // run the file's triggers (only for a schema checked to be QLM's own)
    };

    SqliteDb();
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    bool open(const std::string& path, Options options);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    sqlite3* get() const { return db_.get(); }
    // Whether SQLite opened the file read-only (write-protected).
    bool readOnly() const;

    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }
    std::chrono::milliseconds timeLimit() const { return timeLimit_; }
    // From now, one time limit to go.
    void startClock();

    SqliteStatement prepare(std::string_view sql);
    bool exec(const std::string& sql);
    // Steps a statement that returns no rows, then resets it and clears its values.
    bool run(sqlite3_stmt* statement);

    // PRAGMA quick_check: the file's pages and b-trees are sound.
    bool quickCheck();
    // Whether the file holds exactly the tables, indexes and triggers that `statements` make in an empty
    // database, with the same SQL, and nothing else. On a difference error() names the objects.
    bool schemaIs(const std::vector<std::string_view>& statements);

    const std::string& error() const { return error_; }
    // Whether the last failure was another program's lock on the file, which may soon be gone.
    bool locked() const { return locked_; }
    bool fail(std::string reason);
    bool failFromDb();

private:
    static int onProgress(void* self);

    SqliteConnection db_;
    std::string error_;
    bool locked_ = false;
    std::chrono::milliseconds timeLimit_{5000};
    std::chrono::steady_clock::time_point deadline_;
    bool timedOut_ = false;
};

// A text column of the row a statement stands on, empty for NULL.
std::string columnText(sqlite3_stmt* statement, int column);

} // namespace qlm
