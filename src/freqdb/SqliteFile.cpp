/*
 * Opens an existing file's "QLM4DX Freq" table through SqliteDb. It refuses a file that lacks the
 * table, holds it as a view or a virtual table, misses any of the four fields or fails a quick
 * check of the table, and only then prepares four statements that it keeps for the scan, the
 * single read, the insert and the delete. load() walks the rows in rowid order and hands each
 * record to a callback. read, insert, update and remove work on one row by its rowid, and each
 * restarts the time limit first. insertAll() puts many inserts in one transaction, and every
 * failure goes through db_, so error() and locked() describe the latest one.
 */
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

// The bare name is bound as a value and used in messages; the quoted form, needed for the space,
// goes into SQL text.
constexpr std::string_view kTableName = "QLM4DX Freq";
constexpr std::string_view kTable = R"("QLM4DX Freq")";
// The fields in the same order as the list below, which sets the positions recordAt reads and
// insert binds.
constexpr std::array<std::string_view, 4> kFields = {"ASCII", "FREQ", "CHANNEL ID", "LOCK_OUT"};
constexpr std::string_view kFieldList = R"(ASCII, FREQ, "CHANNEL ID", LOCK_OUT)";

// Reads ASCII, FREQ, CHANNEL ID, LOCK_OUT from the columns starting at first.
FreqRecord recordAt(sqlite3_stmt* statement, int first) {
    // ASCII may come back as an integer, a real, text or NULL; a NULL leaves ascii and code at
    // their defaults. An integer 42, for example, gives ascii "42" and code from
    // codeOfInteger(42).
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
        // A real's ascii is the text SQLite converts it to, while the code comes from the number
        // itself.
        record.ascii = columnText(statement, first);
        break;
    default:
        record.ascii = columnText(statement, first);
        record.code = codeOfText(record.ascii);
        break;
    }
    record.freq = columnText(statement, first + 1);
    record.chnl = columnText(statement, first + 2);
    // A NULL LOCK_OUT reads as 0 and so as not locked out; any other integer counts as locked out.
    record.lockOut = sqlite3_column_int64(statement, first + 3) != 0;
    return record;
}

// Shared by the quick check at open and by load() when a rowid comes back out of order.
constexpr const char* kUnreadable = "its records cannot be read back in order: the file is damaged";

int bindCode(sqlite3_stmt* statement, int index, std::optional<std::int16_t> code) {
    // An absent code binds NULL.
    return code ? sqlite3_bind_int(statement, index, *code) : sqlite3_bind_null(statement, index);
}

int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the step.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

SqliteFile::SqliteFile() = default;

SqliteFile::~SqliteFile() = default;

bool SqliteFile::open(const std::string& path) {
    close();
    // SQLite's own words for these two ("unable to open database file") do not say what is wrong.
    std::error_code ec;
    // The error_code overload does not throw; on an error the type is neither not_found nor
    // directory, and SQLite's own open decides.
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return fail("the file does not exist");
    if (status.type() == std::filesystem::file_type::directory)
        return fail("it is a folder, not a database file");
    // The descriptor only tests read access so a permission problem gets its own reason; any other
    // errno is left for SQLite to report.
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0)
        ::close(fd);
    else if (errno == EACCES || errno == EPERM)
        return fail("QLM has no permission to read it");

    // Default options: no file is created and the file's triggers stay off.
    if (!db_.open(path, {}))
        return false;

    // The records must read back by their rowids, which every edit uses: a damaged b-tree hands them out
    // on a scan and then finds none of them.
    if (!checkSchema() || !readableBack()) {
        // Closing here keeps a file that failed its checks from counting as open.
        close();
        return false;
    }
    const std::string table(kTable);
    const std::string fields(kFieldList);
    // ORDER BY rowid gives load() the ascending order it checks; if any statement fails to
    // prepare, everything opened so far is closed.
    if (!(select_ = db_.prepare("SELECT rowid, " + fields + " FROM " + table + " ORDER BY rowid")) ||
        !(selectOne_ = db_.prepare("SELECT " + fields + " FROM " + table + " WHERE rowid = ?1")) ||
        !(insert_ = db_.prepare("INSERT INTO " + table + " (" + fields + ") VALUES (?1, ?2, ?3, ?4)")) ||
        !(delete_ = db_.prepare("DELETE FROM " + table + " WHERE rowid = ?1"))) {
        close();
        return false;
    }
    return true;
}

void SqliteFile::close() {
    // The statements are finalized before the connection closes, so none is left outstanding on
    // it.
    select_.reset();
    selectOne_.reset();
    insert_.reset();
    delete_.reset();
    db_.close();
}

bool SqliteFile::checkSchema() {
    // A file that is no database opens without complaint; the first read is what finds out. A view or a
    // virtual table of that name is no table: reading it could run any query, without end.
    const Statement kind = db_.prepare("SELECT type, sql LIKE 'CREATE VIRTUAL%' FROM sqlite_master "
                                       "WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view')");
    if (!kind)
        return false;
    sqlite3_bind_text(kind.get(), 1, kTableName.data(), static_cast<int>(kTableName.size()), SQLITE_STATIC);
    const int found = sqlite3_step(kind.get());
    if (found == SQLITE_DONE)
        return fail("the file has no table \"" + std::string(kTableName) + "\"");
    if (found != SQLITE_ROW)
        return db_.failFromDb();
    if (columnText(kind.get(), 0) != "table")
        return fail("\"" + std::string(kTableName) + "\" in the file is a view, not a table");
    if (sqlite3_column_int(kind.get(), 1) != 0)
        return fail("\"" + std::string(kTableName) + "\" in the file is a virtual table, not a plain table");

    const Statement info = db_.prepare("SELECT name FROM pragma_table_info(?1)");
    if (!info)
        return false;
    sqlite3_bind_text(info.get(), 1, kTableName.data(), static_cast<int>(kTableName.size()), SQLITE_STATIC);
    // One flag per required field; extra columns in the table are allowed.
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
        return db_.failFromDb();
    // A table that yields no columns gets the same reason as a missing one.
    if (!anyField)
        return fail("the file has no table \"" + std::string(kTableName) + "\"");
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (!present[i])
            return fail("the table \"" + std::string(kTableName) + "\" has no field \"" +
                        std::string(kFields[i]) + "\"");
    }
    return true;
}

bool SqliteFile::readableBack() {
    // quick_check given a table name checks only that table and its indexes.
    const std::string sql = "PRAGMA quick_check(" + std::string(kTable) + ")";
    const Statement check = db_.prepare(sql);
    if (!check)
        return false;
    if (sqlite3_step(check.get()) != SQLITE_ROW)
        return db_.failFromDb();
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    // A NULL verdict or any text but "ok" gives the damaged-file reason.
    return (verdict && std::string_view(verdict) == "ok") || fail(kUnreadable);
}

bool SqliteFile::load(const std::function<void(std::int64_t rowid, FreqRecord&& record)>& each) {
    if (!db_.isOpen())
        return fail("no file is open");
    // One time limit covers the whole scan, however many rows it has.
    db_.startClock();
    sqlite3_stmt* statement = select_.get();
    int rc = SQLITE_ROW;
    bool inOrder = true;
    std::optional<std::int64_t> last;
    // The loop stops at the first rowid not above the previous one, after the earlier records were
    // already handed to each: rowids 1, 2, 5, 3 deliver 1, 2 and 5, then fail.
    while (inOrder && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::int64_t rowid = sqlite3_column_int64(statement, 0);
        // A record found out of order cannot be found again by its rowid: every edit would miss it.
        inOrder = !last || rowid > *last;
        last = rowid;
        if (inOrder)
            each(rowid, recordAt(statement, 1));
    }
    const bool done = inOrder ? rc == SQLITE_DONE || db_.failFromDb() : fail(kUnreadable);
    // Reset so select_ can scan again from the start on the next load().
    sqlite3_reset(statement);
    return done;
}

std::optional<FreqRecord> SqliteFile::read(std::int64_t rowid) {
    if (!db_.isOpen())
        return std::nullopt;
    db_.startClock();
    sqlite3_stmt* statement = selectOne_.get();
    sqlite3_bind_int64(statement, 1, rowid);
    std::optional<FreqRecord> record;
    // No row and a failed step both give none; this path records no reason.
    if (sqlite3_step(statement) == SQLITE_ROW)
        record = recordAt(statement, 0);
    sqlite3_reset(statement);
    return record;
}

std::optional<std::int64_t> SqliteFile::insert(const FieldValues& values) {
    if (!db_.isOpen()) {
        fail("no file is open");
        return std::nullopt;
    }
    db_.startClock();
    sqlite3_stmt* statement = insert_.get();
    // Parameters 1 to 4 follow the field order the insert statement was prepared with.
    bindCode(statement, 1, values.code);
    bindText(statement, 2, values.freq);
    bindText(statement, 3, values.chnl);
    sqlite3_bind_int(statement, 4, values.lockOut ? 1 : 0);
    if (!db_.run(statement))
        return std::nullopt;
    // The rowid of the row just inserted through this connection.
    return sqlite3_last_insert_rowid(db_.get());
}

bool SqliteFile::update(std::int64_t rowid, const FieldChanges& changes) {
    if (!db_.isOpen())
        return fail("no file is open");
    db_.startClock();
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
    // With nothing changed, nothing is prepared and the file is not touched.
    if (separator.empty())
        return true;
    sql += " WHERE rowid = ?";

    // Prepared on every call because the set of fields differs from edit to edit.
    const Statement statement = db_.prepare(sql);
    if (!statement)
        return false;
    // Values bind in the same order the SET list was built, with the rowid last. A change to FREQ
    // and LOCK_OUT gives "SET FREQ = ?, LOCK_OUT = ? WHERE rowid = ?" with indexes 1, 2, 3.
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
    if (!db_.run(statement.get()))
        return false;
    // A successful run that changed no row means no row with that rowid remained.
    if (sqlite3_changes(db_.get()) == 0)
        return fail("another program has removed the record from the file");
    return true;
}

bool SqliteFile::remove(std::int64_t rowid) {
    if (!db_.isOpen())
        return fail("no file is open");
    db_.startClock();
    sqlite3_bind_int64(delete_.get(), 1, rowid);
    // Deleting a rowid that no longer exists still succeeds.
    return db_.run(delete_.get());
}

bool SqliteFile::insertAll(const std::vector<FieldValues>& rows, bool replace) {
    if (!db_.isOpen())
        return fail("no file is open");
    // IMMEDIATE takes the write lock at once, so another writer shows before anything is done.
    if (!db_.exec("BEGIN IMMEDIATE"))
        return false;
    // The delete sits inside the transaction, so a failure afterwards restores the old records.
    bool done = !replace || db_.exec("DELETE FROM " + std::string(kTable));
    for (std::size_t i = 0; done && i < rows.size(); ++i) {
        sqlite3_stmt* statement = insert_.get();
        bindCode(statement, 1, rows[i].code);
        bindText(statement, 2, rows[i].freq);
        bindText(statement, 3, rows[i].chnl);
        sqlite3_bind_int(statement, 4, rows[i].lockOut ? 1 : 0);
        // The loop stops at the first refused row.
        done = db_.run(statement);
    }
    // A failed COMMIT also falls through to the rollback.
    if (done && db_.exec("COMMIT"))
        return true;
    // The first failure's reason is kept; the ROLLBACK goes straight to SQLite, so its own result
    // cannot replace that reason.
    const std::string reason = db_.error();
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(reason);
}

} // namespace qlm
