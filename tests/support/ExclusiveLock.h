#pragma once

#include <filesystem>
#include <memory>

struct sqlite3;

namespace qlm::test {

// Another program holding a database file locked for writing: a second connection inside BEGIN EXCLUSIVE,
// rolled back when the lock goes.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const std::filesystem::path& file);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, CloseDb> db_;
};

} // namespace qlm::test
