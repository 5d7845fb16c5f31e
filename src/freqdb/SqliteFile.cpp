#include "freqdb/SqliteFile.h"

#include "core/PlainText.h"
#include "freqdb/CodeText.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace qlm {

namespace {

constexpr std::string_view kTableName = "QLM4DX Freq";
constexpr std::string_view kTable = R"("QLM4DX Freq")";
constexpr std::array<std::string_view, 4> kFields = {"ASCII", "FREQ", "CHANNEL ID", "LOCK_OUT"};
constexpr std::string_view kFieldList = R"(ASCII, FREQ, "CHANNEL ID", LOCK_OUT)";

// Long enough to ride out another program's short write, short enough not to freeze the window.
constexpr int kBusyTimeoutMs = 250;
// A frequency table's texts are short; a longer value or statement is a crafted file at work.
constexpr int kLongestValue = 1 << 20;
constexpr int kLongestStatement = 1 << 16;
// How often, in virtual-machine steps, a running statement looks at the clock.
constexpr int kStepsBetweenChecks = 100;

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Reads ASCII, FREQ, CHANNEL ID, LOCK_OUT from the columns starting at first.
FreqRecord recordAt(sqlite3_stmt* statement, int first) {
    FreqRecord record;
    switch (sqlite3_column_type(statement, first)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER: {
        const auto value = sqlite3_column_int64(statement, first);
        record.ascii = std::to_string(value);
        record.code = codeOfInteger(value);
        break;
    }
    case SQLITE_FLOAT:
        record.code = codeOfReal(sqlite3_column_double(statement, first));
        record.ascii = columnText(statement, first);
        break;
    default:
        record.ascii = columnText(statement, first);
        record.code = codeOfText(record.ascii);
        break;
    }
    record.freq = columnText(statement, first + 1);
    record.chnl = columnText(statement, first + 2);
    record.lockOut = sqlite3_column_int64(statement, first + 3) != 0;
    return record;
}

int bindCode(sqlite3_stmt* statement, int index, std::optional<std::int16_t> code) {
    return code ? sqlite3_bind_int(statement, index, *code) : sqlite3_bind_null(statement, index);
}

int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

SqliteFile::SqliteFile() = default;

SqliteFile::~SqliteFile() = default;

bool SqliteFile::open(const std::string& path) {
    close();
    // SQLite's own words for these two ("unable to open database file") do not say what is wrong.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return fail("the file does not exist");
    if (status.type() == std::filesystem::file_type::directory)
        return fail("it is a folder, not a database file");
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0)
        ::close(fd);
    else if (errno == EACCES || errno == EPERM)
        return fail("QLM has no permission to read it");

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(raw); // a handle comes back even when the open fails, and must be closed
    if (rc != SQLITE_OK) {
        failFromDb();
        close();
        return false;
    }
    harden();
    startClock();

    const std::string table(kTable);
    const std::string fields(kFieldList);
    if (!checkSchema() ||
        !(select_ = prepare("SELECT rowid, " + fields + " FROM " + table + " ORDER BY rowid")) ||
        !(selectOne_ = prepare("SELECT " + fields + " FROM " + table + " WHERE rowid = ?1")) ||
        !(insert_ = prepare("INSERT INTO " + table + " (" + fields + ") VALUES (?1, ?2, ?3, ?4)")) ||
        !(delete_ = prepare("DELETE FROM " + table + " WHERE rowid = ?1"))) {
        close();
        return false;
    }
    return true;
}

void SqliteFile::harden() {
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file is someone else's: its schema may not change itself, call functions with side effects, run
    // triggers behind QLM's edits, or stand in for the table with a view.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLongestValue);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kLongestStatement);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_progress_handler(db, kStepsBetweenChecks, &SqliteFile::onProgress, this);
}

int SqliteFile::onProgress(void* self) {
    auto* file = static_cast<SqliteFile*>(self);
    if (std::chrono::steady_clock::now() < file->deadline_)
        return 0;
    file->timedOut_ = true;
    return 1; // interrupts the statement
}

void SqliteFile::startClock() {
    deadline_ = std::chrono::steady_clock::now() + timeLimit_;
    timedOut_ = false;
}

void SqliteFile::close() {
    select_.reset();
    selectOne_.reset();
    insert_.reset();
    delete_.reset();
    db_.reset();
}

bool SqliteFile::checkSchema() {
    // A file that is no database opens without complaint; the first read is what finds out. A view or a
    // virtual table of that name is no table: reading it could run any query, without end.
    const Statement kind = prepare("SELECT type, sql LIKE 'CREATE VIRTUAL%' FROM sqlite_master "
                                   "WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view')");
    if (!kind)
        return false;
    sqlite3_bind_text(kind.get(), 1, kTableName.data(), static_cast<int>(kTableName.size()), SQLITE_STATIC);
    const int found = sqlite3_step(kind.get());
    if (found == SQLITE_DONE)
        return fail("the file has no table \"" + std::string(kTableName) + "\"");
    if (found != SQLITE_ROW)
        return failFromDb();
    if (columnText(kind.get(), 0) != "table")
        return fail("\"" + std::string(kTableName) + "\" in the file is a view, not a table");
    if (sqlite3_column_int(kind.get(), 1) != 0)
        return fail("\"" + std::string(kTableName) + "\" in the file is a virtual table, not a plain table");

    const Statement info = prepare("SELECT name FROM pragma_table_info(?1)");
    if (!info)
        return false;
    sqlite3_bind_text(info.get(), 1, kTableName.data(), static_cast<int>(kTableName.size()), SQLITE_STATIC);
    std::array<bool, kFields.size()> present{};
    bool anyField = false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        anyField = true;
        const std::string name = columnText(info.get(), 0);
        for (std::size_t i = 0; i < kFields.size(); ++i)
            present[i] = present[i] || text::sameIgnoringCase(name, kFields[i]); // as SQLite matches names
    }
    if (rc != SQLITE_DONE)
        return failFromDb();
    if (!anyField)
        return fail("the file has no table \"" + std::string(kTableName) + "\"");
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (!present[i])
            return fail("the table \"" + std::string(kTableName) + "\" has no field \"" +
                        std::string(kFields[i]) + "\"");
    }
    return true;
}

bool SqliteFile::load(const std::function<void(std::int64_t rowid, FreqRecord&& record)>& each) {
    if (!db_)
        return fail("no file is open");
    startClock();
    sqlite3_stmt* statement = select_.get();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        each(sqlite3_column_int64(statement, 0), recordAt(statement, 1));
    const bool done = rc == SQLITE_DONE || failFromDb();
    sqlite3_reset(statement);
    return done;
}

std::optional<FreqRecord> SqliteFile::read(std::int64_t rowid) {
    if (!db_)
        return std::nullopt;
    startClock();
    sqlite3_stmt* statement = selectOne_.get();
    sqlite3_bind_int64(statement, 1, rowid);
    std::optional<FreqRecord> record;
    if (sqlite3_step(statement) == SQLITE_ROW)
        record = recordAt(statement, 0);
    sqlite3_reset(statement);
    return record;
}

std::optional<std::int64_t> SqliteFile::insert(const FieldValues& values) {
    if (!db_) {
        fail("no file is open");
        return std::nullopt;
    }
    startClock();
    sqlite3_stmt* statement = insert_.get();
    bindCode(statement, 1, values.code);
    bindText(statement, 2, values.freq);
    bindText(statement, 3, values.chnl);
    sqlite3_bind_int(statement, 4, values.lockOut ? 1 : 0);
    if (!run(statement))
        return std::nullopt;
    return sqlite3_last_insert_rowid(db_.get());
}

bool SqliteFile::update(std::int64_t rowid, const FieldChanges& changes) {
    if (!db_)
        return fail("no file is open");
    startClock();
    // Only the fields that changed are written: an untouched ASCII keeps whatever form the file holds.
    std::string sql = "UPDATE " + std::string(kTable) + " SET ";
    std::string separator;
    const auto set = [&](std::string_view field) {
        sql += separator;
        sql += field;
        sql += " = ?";
        separator = ", ";
    };
    if (changes.setCode)
        set("ASCII");
    if (changes.freq)
        set("FREQ");
    if (changes.chnl)
        set(R"("CHANNEL ID")");
    if (changes.lockOut)
        set("LOCK_OUT");
    if (separator.empty())
        return true;
    sql += " WHERE rowid = ?";

    const Statement statement = prepare(sql);
    if (!statement)
        return false;
    int index = 0;
    if (changes.setCode)
        bindCode(statement.get(), ++index, changes.code);
    if (changes.freq)
        bindText(statement.get(), ++index, *changes.freq);
    if (changes.chnl)
        bindText(statement.get(), ++index, *changes.chnl);
    if (changes.lockOut)
        sqlite3_bind_int(statement.get(), ++index, *changes.lockOut ? 1 : 0);
    sqlite3_bind_int64(statement.get(), ++index, rowid);
    if (!run(statement.get()))
        return false;
    if (sqlite3_changes(db_.get()) == 0)
        return fail("another program has removed the record from the file");
    return true;
}

bool SqliteFile::remove(std::int64_t rowid) {
    if (!db_)
        return fail("no file is open");
    startClock();
    sqlite3_bind_int64(delete_.get(), 1, rowid);
    return run(delete_.get());
}

bool SqliteFile::insertAll(const std::vector<FieldValues>& rows, bool replace) {
    if (!db_)
        return fail("no file is open");
    // IMMEDIATE takes the write lock at once, so another writer shows before anything is done.
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    bool done = !replace || exec("DELETE FROM " + std::string(kTable));
    for (std::size_t i = 0; done && i < rows.size(); ++i) {
        sqlite3_stmt* statement = insert_.get();
        bindCode(statement, 1, rows[i].code);
        bindText(statement, 2, rows[i].freq);
        bindText(statement, 3, rows[i].chnl);
        sqlite3_bind_int(statement, 4, rows[i].lockOut ? 1 : 0);
        done = run(statement);
    }
    if (done && exec("COMMIT"))
        return true;
    const std::string reason = error_;
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(reason);
}

bool SqliteFile::exec(const std::string& sql) {
    return sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK || failFromDb();
}

SqliteFile::Statement SqliteFile::prepare(const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) !=
        SQLITE_OK) {
        failFromDb();
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

bool SqliteFile::run(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE || failFromDb();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

bool SqliteFile::fail(std::string reason) {
    locked_ = false;
    error_ = std::move(reason);
    return false;
}

bool SqliteFile::failFromDb() {
    if (!db_)
        return fail(sqlite3_errstr(SQLITE_CANTOPEN));
    if (timedOut_) {
        const auto ms = timeLimit_.count();
        const std::string limit =
            ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
        return fail("the file took longer than " + limit +
                    " to answer, so QLM stopped; it may be damaged or made to hang programs");
    }
    const int code = sqlite3_errcode(db_.get());
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        fail("another program has the file locked");
        locked_ = true;
        return false;
    }
    if (code == SQLITE_NOTADB)
        return fail("it is not a database file");
    return fail(sqlite3_errmsg(db_.get()));
}

} // namespace qlm
