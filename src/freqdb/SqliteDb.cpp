/*
 * Opens an SQLite file behind a hardened connection, then runs statements through prepare, exec
 * and run, checks the file's pages and schema, and turns every SQLite failure into a reason in
 * words held in error_. The time limit works through a progress handler that compares the clock
 * with deadline_, and only startClock() moves deadline_, so callers start the clock before each
 * unit of work or the older deadline applies. fail() and failFromDb() always return false, which
 * lets callers write `return ok || failFromDb()`. Every failure clears locked_, and only a busy or
 * locked file sets it again.
 */
#include "freqdb/SqliteDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace qlm {

namespace {

// Long enough to ride out another program's short write, short enough not to freeze the window.
constexpr int kBusyTimeoutMs = 250;
// QLM's texts are short; a longer value or statement is a crafted file at work.
constexpr int kLongestValue = 1 << 20;
constexpr int kLongestStatement = 1 << 16;
// How often, in virtual-machine steps, a running statement looks at the clock.
constexpr int kStepsBetweenChecks = 100;

// One object of a schema: type, name and the SQL that made it.
using SchemaObject = std::tuple<std::string, std::string, std::string>;

// Collects each row of the schema as (type, name, sql); a NULL sql, as SQLite keeps for automatic
// indexes, becomes an empty string on both sides of a comparison.
bool readSchema(sqlite3* db, std::set<SchemaObject>& objects) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    // Owning the raw statement finalizes it on every return.
    const SqliteStatement statement(raw);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        objects.emplace(columnText(raw, 0), columnText(raw, 1), columnText(raw, 2));
    // True only when the scan reached its end; an error or interrupt partway leaves objects partly
    // filled and gives false.
    return rc == SQLITE_DONE;
}

} // namespace

SqliteDb::SqliteDb() = default;

SqliteDb::~SqliteDb() = default;

bool SqliteDb::open(const std::string& path, Options options) {
    close();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0), nullptr);
    db_.reset(raw); // a handle comes back even when the open fails, and must be closed
    if (rc != SQLITE_OK) {
        // The reason is taken while the failed handle still exists, since close() drops the
        // message with it.
        failFromDb();
        close();
        return false;
    }
    sqlite3* db = db_.get();
    // A busy file is retried for up to 250 ms before SQLITE_BUSY comes back.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Defensive mode turns off the features that let SQL write to the schema or corrupt the file
    // directly.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // With an untrusted schema, its views and triggers may call only functions marked harmless.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, options.triggers ? 1 : 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // 1 << 20 is 1,048,576 bytes for any one value; 1 << 16 is 65,536 bytes for a statement's
    // text.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLongestValue);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kLongestStatement);
    // A limit of zero attached databases makes any ATTACH fail.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    // The handler gets this object as its argument, so the object must outlive db_, which it does
    // as its owner.
    sqlite3_progress_handler(db, kStepsBetweenChecks, &SqliteDb::onProgress, this);
    // The first deadline covers the checks the caller runs right after open().
    startClock();
    return true;
}

void SqliteDb::close() { db_.reset(); }

bool SqliteDb::readOnly() const { return db_ && sqlite3_db_readonly(db_.get(), "main") == 1; }

// A nonzero return makes SQLite abort the statement with SQLITE_INTERRUPT; timedOut_ lets
// failFromDb() name the time limit instead of that code.
int SqliteDb::onProgress(void* self) {
    auto* db = static_cast<SqliteDb*>(self);
    if (std::chrono::steady_clock::now() < db->deadline_)
        return 0;
    db->timedOut_ = true;
    return 1; // interrupts the statement
}

void SqliteDb::startClock() {
    deadline_ = std::chrono::steady_clock::now() + timeLimit_;
    // Cleared so a later failure with another cause is not reported as a timeout.
    timedOut_ = false;
}

SqliteStatement SqliteDb::prepare(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    // The length is passed, so the view needs no terminator; PERSISTENT suits statements kept and
    // stepped many times.
    if (sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &raw, nullptr) != SQLITE_OK) {
        failFromDb();
        // sqlite3_finalize on a null pointer does nothing, so this is harmless when prepare
        // produced no statement.
        sqlite3_finalize(raw);
        return nullptr;
    }
    return SqliteStatement(raw);
}

bool SqliteDb::exec(const std::string& sql) {
    return sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK || failFromDb();
}

bool SqliteDb::run(sqlite3_stmt* statement) {
    // Any result but SQLITE_DONE records a reason.
    const bool done = sqlite3_step(statement) == SQLITE_DONE || failFromDb();
    // Reset and cleared on both outcomes, so the statement can run again and no old value rides
    // into a later bind.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

bool SqliteDb::quickCheck() {
    // quick_check(1) stops at the first problem, so at most one row of text comes back.
    const SqliteStatement check = prepare("PRAGMA quick_check(1)");
    if (!check)
        return false;
    const int rc = sqlite3_step(check.get());
    // No row means the check itself could not run.
    if (rc != SQLITE_ROW)
        return failFromDb();
    std::string verdict = columnText(check.get(), 0);
    if (verdict == "ok")
        return true;
    // "*** in database main ***\nOn tree page 5 cell 0: Rowid 2 out of order" as one line.
    constexpr std::string_view kPrefix = "*** in database main ***\n";
    if (verdict.starts_with(kPrefix))
        verdict.erase(0, kPrefix.size());
    // With the prefix gone, the remaining lines are joined with spaces so the reason fits in one
    // message.
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    return fail("its pages do not check out (" + verdict + ")");
}

bool SqliteDb::schemaIs(const std::vector<std::string_view>& statements) {
    std::set<SchemaObject> expected;
    {
        sqlite3* raw = nullptr;
        // A private in-memory database builds the expected objects, so their SQL text matches
        // exactly what SQLite stores for the same statements.
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
        const SqliteConnection reference(raw);
        for (const std::string_view sql : statements) {
            if (sqlite3_exec(raw, std::string(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return fail(std::string("QLM's own schema does not build: ") + sqlite3_errmsg(raw));
        }
        if (!readSchema(raw, expected))
            return fail(std::string("QLM's own schema cannot be read: ") + sqlite3_errmsg(raw));
    }
    std::set<SchemaObject> found;
    if (!readSchema(db_.get(), found))
        return failFromDb();
    std::vector<SchemaObject> differ;
    // Keeps objects present on only one side; an object whose SQL differs appears twice, once per
    // version.
    std::set_symmetric_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                                  std::back_inserter(differ));
    if (differ.empty())
        return true;
    // The set merges those pairs and sorts the names: a table t whose SQL differs gives two
    // entries but lists "table t" once.
    std::set<std::string> names;
    for (const auto& [type, name, sql] : differ)
        names.insert(type + " " + name);
    std::string list;
    for (const auto& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return fail("its schema is not the one QLM makes (" + list + ")");
}

std::string columnText(sqlite3_stmt* statement, int column) {
    // The byte count keeps any embedded NUL; the text pointer is taken first so the count matches
    // that text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

bool SqliteDb::fail(std::string reason) {
    // Every failure starts as not locked; failFromDb() sets the flag again only for a lock.
    locked_ = false;
    error_ = std::move(reason);
    return false;
}

bool SqliteDb::failFromDb() {
    if (!db_)
        return fail(sqlite3_errstr(SQLITE_CANTOPEN));
    // Checked before the error code, which after an interrupt would only say the statement was
    // interrupted.
    if (timedOut_) {
        const auto ms = timeLimit_.count();
        // 5000 ms reads as "5 seconds" and 1500 ms as "1500 ms".
        const std::string limit =
            ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
        return fail("the file took longer than " + limit +
                    " to answer, so QLM stopped; it may be damaged or made to hang programs");
    }
    switch (sqlite3_errcode(db_.get())) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        fail("another program has the file locked");
        // Set after fail(), which clears it.
        locked_ = true;
        return false;
    case SQLITE_NOTADB:
        return fail("it is not a database file");
    case SQLITE_FULL:
        return fail("the disk is full");
    default:
        return fail(sqlite3_errmsg(db_.get()));
    }
}

} // namespace qlm
