/*
 * Builds and reads SQLite files holding the frequency table for tests. Each helper opens its own
 * connection through small owners that close the database and finalize statements. Each checked
 * SQLite call that fails becomes a std::runtime_error carrying sqlite3_errmsg. Inserts go through
 * one prepared statement reused inside one transaction, and queries come back as rows of text
 * joined by '|'.
 */
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace qlm::test {

namespace {

// The table and column names contain spaces, so they are double-quoted here and in every statement
// that names them; LOCK_OUT defaults to 0.
constexpr const char* kCreate = R"(CREATE TABLE "QLM4DX Freq" (
  ASCII INTEGER, FREQ TEXT, "CHANNEL ID" TEXT, LOCK_OUT INTEGER NOT NULL DEFAULT 0))";

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Db openDb(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    // sqlite3_open creates a missing file; on failure any handle it returned is still owned by db
    // and closed as the exception leaves.
    const int rc = sqlite3_open(file.c_str(), &raw);
    Db db(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error(file.string() + ": " + sqlite3_errmsg(raw));
    return db;
}

// expected lets a caller require SQLITE_DONE, which a finished step returns, in place of
// SQLITE_OK.
void check(sqlite3* db, int rc, int expected = SQLITE_OK) {
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr));
    return Statement(raw);
}

void exec(sqlite3* db, const std::string& sql) {
    check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
}

// rowAt is called for i from 0 to n-1; with n of 0 only the empty BEGIN and COMMIT run.
void insertRows(sqlite3* db, int n, const auto& rowAt) {
    const Statement insert = prepare(db, R"(INSERT INTO "QLM4DX Freq" VALUES (?1, ?2, ?3, ?4))");
    exec(db, "BEGIN");
    for (int i = 0; i < n; ++i) {
        const Row row = rowAt(i);
        sqlite3_bind_int(insert.get(), 1, row.code);
        // SQLITE_TRANSIENT makes SQLite copy the text, because row is a local that is gone by the
        // next turn of the loop.
        sqlite3_bind_text(insert.get(), 2, row.tag.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 3, row.id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.get(), 4, row.lockOut ? 1 : 0);
        // A failed insert throws before COMMIT, and closing the connection then rolls back the
        // open transaction, so no rows are kept.
        check(db, sqlite3_step(insert.get()), SQLITE_DONE);
        // reset lets the same statement run again, and the next binds replace the old values.
        sqlite3_reset(insert.get());
    }
    exec(db, "COMMIT");
}

} // namespace

std::filesystem::path makeDatabase(const std::filesystem::path& file, const std::vector<Row>& rows) {
    const Db db = openDb(file);
    exec(db.get(), kCreate);
    insertRows(db.get(), static_cast<int>(rows.size()),
               [&rows](int i) { return rows[static_cast<std::size_t>(i)]; });
    return file;
}

std::string tagOfLargeRecord(int i) {
    char tag[16];
    // Thousands, a dot, then the remainder padded to three digits: i = 27405 gives "27.405" and i
    // = 5 gives "0.005", so each non-negative i gets its own tag.
    std::snprintf(tag, sizeof tag, "%d.%03d", i / 1000, i % 1000);
    return tag;
}

std::filesystem::path makeLargeDatabase(const std::filesystem::path& file, int n) {
    const Db db = openDb(file);
    exec(db.get(), kCreate);
    insertRows(db.get(), n, [](int i) {
        // Codes repeat every 30000 records, and every seventh record counting from record 0 is
        // locked out.
        return Row{i % 30000, tagOfLargeRecord(i), "CH" + std::to_string(i), i % 7 == 0};
    });
    return file;
}

void execSql(const std::filesystem::path& file, const std::string& sql) { exec(openDb(file).get(), sql); }

std::vector<std::string> queryRows(const std::filesystem::path& file, const std::string& sql) {
    const Db db = openDb(file);
    const Statement query = prepare(db.get(), sql);
    std::vector<std::string> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        std::string row;
        // sqlite3_column_text returns the column as text, numbers included, and null for SQL NULL,
        // which is written out as "NULL".
        for (int c = 0; c < sqlite3_column_count(query.get()); ++c) {
            if (c > 0)
                row += '|';
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), c));
            row += text ? text : "NULL";
        }
        rows.push_back(std::move(row));
    }
    // The loop stops at the first result that is not a row, and that result must be SQLITE_DONE;
    // any error throws here.
    check(db.get(), rc, SQLITE_DONE);
    return rows;
}

std::vector<std::string> tableRows(const std::filesystem::path& file) {
    return queryRows(file, R"(SELECT ASCII, FREQ, "CHANNEL ID", LOCK_OUT FROM "QLM4DX Freq" ORDER BY rowid)");
}

} // namespace qlm::test
