#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace qlm {

// Owning handles of SQLite's objects: a connection closed and a statement finalized when they go, without
// bringing sqlite3.h into every header that holds one.
struct SqliteClose {
    void operator()(sqlite3* db) const;
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

} // namespace qlm
