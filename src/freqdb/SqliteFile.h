#pragma once

#include "freqdb/FreqRecord.h"
#include "freqdb/SqliteDb.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlm {

// The table "QLM4DX Freq" in an SQLite file: opening with its schema checked, reading the records and
// writing single changes at once. Values always go in as bound parameters. After a failure, error()
// holds the reason in words.
class SqliteFile {
public:
    SqliteFile();
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Opens an existing file read-write (read-only when the file is write-protected), never creating one,
    // and checks that it holds the table (a real one, not a view) with its four fields. The file is not
    // trusted: its triggers do not run, its schema may call no function with side effects, values are
    // limited in length and every statement in time.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_.isOpen(); }

    // Calls each for every record in rowid order.
    bool load(const std::function<void(std::int64_t rowid, FreqRecord&& record)>& each);
    // The record as the file holds it now, or none when it cannot be read.
    std::optional<FreqRecord> read(std::int64_t rowid);
    // The rowid of the new record, or none when the file refused it.
    std::optional<std::int64_t> insert(const FieldValues& values);
    bool update(std::int64_t rowid, const FieldChanges& changes);
    bool remove(std::int64_t rowid);
    // Adds rows at the end in one transaction, after deleting every record when replace is set: either
    // all of it reaches the file or none of it does.
    bool insertAll(const std::vector<FieldValues>& rows, bool replace);

    const std::string& error() const { return db_.error(); }
    // Whether the last failure was another program's lock on the file, which may soon be gone.
    bool locked() const { return db_.locked(); }
    // How long one open, one load or one edit may take before it is stopped with an error.
    void setTimeLimit(std::chrono::milliseconds limit) { db_.setTimeLimit(limit); }

private:
    using Statement = SqliteStatement;

    bool checkSchema();
    bool readableBack();
    bool fail(std::string reason) { return db_.fail(std::move(reason)); }

    // The statements go before the connection does.
    SqliteDb db_;
    Statement select_;
    Statement selectOne_;
    Statement insert_;
    Statement delete_;
};

} // namespace qlm
