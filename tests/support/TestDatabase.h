#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qlm::test {

// A record of the frequency table as a test writes it.
struct Row {
    int code = 0;
    std::string tag;
    std::string id;
    bool lockOut = false;
};

// Makes a database file with the frequency table holding rows, in order, and returns its path.
std::filesystem::path makeDatabase(const std::filesystem::path& file, const std::vector<Row>& rows);

// Makes a database of n records in one transaction. Record i has the unique tag tagOfLargeRecord(i), the
// code i % 30000 and the id "CH<i>".
std::filesystem::path makeLargeDatabase(const std::filesystem::path& file, int n);
std::string tagOfLargeRecord(int i);

// Runs SQL on the file, creating it if missing; throws std::runtime_error with SQLite's reason on failure.
void execSql(const std::filesystem::path& file, const std::string& sql);

// The rows a query returns, each as its columns joined by '|', NULL written as "NULL".
std::vector<std::string> queryRows(const std::filesystem::path& file, const std::string& sql);

// All records of the frequency table in rowid order, as ASCII|FREQ|CHANNEL ID|LOCK_OUT.
std::vector<std::string> tableRows(const std::filesystem::path& file);

} // namespace qlm::test
