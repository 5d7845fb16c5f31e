/*
 * Holds a second SQLite connection inside an exclusive transaction so that other connections
 * cannot write the file; its deleter rolls back before closing.
 */
#include "support/ExclusiveLock.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace qlm::test {

void ExclusiveLock::CloseDb::operator()(sqlite3* db) const {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

ExclusiveLock::ExclusiveLock(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // The handle is owned before any check, so a failed open or BEGIN still has it closed as the
    // exception leaves.
    db_.reset(raw);
    if (rc != SQLITE_OK || sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(file.string() + ": " + sqlite3_errmsg(raw));
}

ExclusiveLock::~ExclusiveLock() = default;

} // namespace qlm::test
