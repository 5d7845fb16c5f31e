/*
 * Moves channel lists between CSV files and either the SQLite frequency table or a bank section of
 * the settings file, and phrases every outcome as one TransferResult. Each operation opens the
 * database first, then reads or builds the CSV, and writes only after every check has passed.
 * Imports check the whole file before the database or the settings change, and exports build the
 * whole text before delivering it to a file or to result.csv. Failures go through failed, and
 * reasons lists the rejected or skipped rows for callers that show them in full.
 */
#include "channels/ChannelTransfer.h"

#include "channels/BankCsv.h"
#include "channels/ReasonList.h"
#include "channels/TableCsv.h"
#include "channels/TableTags.h"
#include "freqdb/SqliteFile.h"
#include "memory/BankSection.h"
#include "settings/AtomicFile.h"
#include "settings/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qlm {

namespace fs = std::filesystem;

namespace {

// counted(1, "row") is "1 row" and counted(3, "row") is "3 rows"; 0 takes the plural.
std::string counted(std::size_t n, const std::string& thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

std::string tooLarge(const std::string& path) {
    // The limit is shown in whole MiB, rounded down by the shift.
    return path + " is larger than " + std::to_string(ChannelTransfer::kMaxFileBytes >> 20) +
           " MiB, too large for a channel list";
}

// Only a regular file is read, opened without blocking: a pipe or a device would hold the program until
// someone wrote to it.
bool readTextFile(const std::string& path, std::string& text, std::string& error) {
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; for a regular file it has no
    // effect on the reads below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error =
            errno == ENOENT ? path + " does not exist" : path + " cannot be read: " + std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return after this point.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // The type is checked on the descriptor already open, so it is the same file that is then
    // read.
    if (::fstat(fd, &st) != 0) {
        error = path + " cannot be read: " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = path + " is a folder, not a CSV file";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is no regular file (a pipe, a device or a socket), so QLM does not read it";
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > ChannelTransfer::kMaxFileBytes) {
        error = tooLarge(path);
        return false;
    }
    text.clear();
    // st_size is only a hint; the loop checks the limit again in case the file grows while it is
    // read.
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = path + " cannot be read: " + std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > ChannelTransfer::kMaxFileBytes) {
            error = tooLarge(path);
            return false;
        }
    }
    // An empty file is refused here, so callers never parse an empty text.
    if (text.empty()) {
        error = path + " is empty";
        return false;
    }
    return true;
}

bool openTable(SqliteFile& file, const std::string& database, std::string& error) {
    if (database.empty()) {
        error = "no database file is named";
        return false;
    }
    if (file.open(database))
        return true;
    error = fileName(database) + " cannot be opened: " + file.error();
    return false;
}

bool loadTags(SqliteFile& file, TableTags& tags, std::string& error) {
    // Every record's tag is added; the row id is not needed.
    if (file.load([&tags](std::int64_t, FreqRecord&& record) { tags.add(record); }))
        return true;
    error = "the records could not be read: " + file.error();
    return false;
}

// Writes an export to its file in one replacement, or leaves it in the result.
bool deliver(const std::string& csvFile, std::string&& text, TransferResult& result) {
    // With no file named, the caller gets the text in result.csv.
    if (csvFile.empty()) {
        result.csv = std::move(text);
        return true;
    }
    FileStamp written;
    std::string error;
    // On failure, result.message takes replaceFile's reason and result.csv stays empty.
    if (replaceFile(csvFile, text, std::nullopt, written, error))
        return true;
    result.message = error;
    return false;
}

// The fields are ok, message, csv and reasons, in that order.
TransferResult failed(std::string message) { return {false, std::move(message), {}, {}}; }

// Said of a table import over the limit: why there is one.
std::string tooMany(const std::string& error) {
    // Adds the explanation only to a parse error that starts with that text and to the append
    // check, which passes an empty string.
    return error.starts_with("it holds more than") || error.empty()
               ? ", more records than QLM opens in about a second"
               : "";
}

} // namespace

std::string ChannelTransfer::listed(const std::vector<std::string>& problems) const {
    return reasonList(problems, problemsListed_);
}

TransferResult ChannelTransfer::exportTable(const std::string& database, const std::string& csvFile) const {
    SqliteFile file;
    std::string error;
    if (!openTable(file, database, error))
        return failed("Nothing was exported: " + error + ".");
    std::string text;
    TableCsv::appendHeader(text);
    std::size_t count = 0;
    // The row id is dropped; each record becomes one CSV line after the header.
    const bool loaded = file.load([&](std::int64_t, FreqRecord&& record) {
        TableCsv::appendRecord(text, record);
        ++count;
    });
    if (!loaded)
        return failed("Nothing was exported: the records of " + fileName(database) +
                      " could not be read: " + file.error() + ".");
    file.close();
    TransferResult result;
    if (!deliver(csvFile, std::move(text), result))
        return failed("Nothing was exported: " + result.message);
    result.ok = true;
    result.message = "Exported " + counted(count, "record") + " of " + fileName(database) +
                     (csvFile.empty() ? "." : " to " + csvFile + ".");
    return result;
}

TransferResult ChannelTransfer::importTable(const std::string& csvFile, const std::string& database,
                                            bool append, const std::function<void()>& beforeWrite) const {
    const std::string nothing = "Nothing was imported into " + fileName(database) + ": ";
    SqliteFile file;
    std::string error;
    if (!openTable(file, database, error))
        return failed("Nothing was imported: " + error + ".");
    std::string text;
    if (!readTextFile(csvFile, text, error))
        return failed(nothing + error + ".");
    TableCsv::Rows rows = TableCsv::read(text, kMaxRecords);
    // Assigning a new string releases the file text, which can be close to kMaxFileBytes, before
    // the rows are written.
    text = std::string();
    if (!rows.error.empty())
        return failed(nothing + csvFile + ": " + rows.error + tooMany(rows.error) + ".");
    // One rejected row refuses the whole file: nothing is written unless every row parsed.
    if (!rows.rejected.empty()) {
        TransferResult refused =
            failed(nothing + counted(rows.rejected.size(), "row") + " of " + csvFile +
                   (rows.rejected.size() == 1 ? " is" : " are") + " rejected:" + listed(rows.rejected) + ".");
        refused.reasons = std::move(rows.rejected);
        return refused;
    }
    if (rows.rows.empty())
        return failed(nothing + csvFile + " holds no rows below its header.");

    std::size_t held = 0;
    // The held count is needed for the append limit and for the message, in both modes.
    if (!file.load([&held](std::int64_t, FreqRecord&&) { ++held; }))
        return failed(nothing + "its records could not be read: " + file.error() + ".");
    // Only an append adds to the held records; a replacement is bounded by kMaxRecords in read.
    if (append && held + rows.rows.size() > kMaxRecords)
        return failed(nothing + "it holds " + counted(held, "record") + ", and " +
                      std::to_string(rows.rows.size()) + " more would make more than " +
                      std::to_string(kMaxRecords) + tooMany("") + ".");
    // This is the last step before the write; every refusal above returns without calling it.
    if (beforeWrite)
        beforeWrite();
    // The second argument is true for a replacement.
    if (!file.insertAll(rows.rows, !append))
        return failed(nothing + "the file refused the rows: " + file.error() + ".");
    return {true,
            "Imported " + counted(rows.rows.size(), "record") + " into " + fileName(database) +
                (append ? " after the " : " in place of the ") + std::to_string(held) + " it held.",
            {},
            {}};
}

TransferResult ChannelTransfer::exportBank(SettingsFile& settings, int bank, const std::string& database,
                                           const std::string& csvFile) const {
    const std::string section = bankSection(bank);
    SqliteFile file;
    TableTags tags;
    std::string error;
    if (!openTable(file, database, error) || !loadTags(file, tags, error))
        return failed("Nothing was exported from " + section + ": " + error + ".");
    file.close();
    const BankSlots slots = BankSection::load(settings, section);
    std::vector<std::string> skipped;
    std::string text = BankCsv::write(slots, tags, skipped);
    // Skipped entries come only from filled slots, so filled - skipped.size() cannot go below
    // zero; 5 filled slots with 1 skipped report 4 channels.
    std::size_t filled = 0;
    for (const std::string& slot : slots)
        filled += slot.empty() ? 0 : 1;
    TransferResult result;
    if (!deliver(csvFile, std::move(text), result))
        return failed("Nothing was exported from " + section + ": " + result.message);
    result.ok = true;
    result.message = "Exported " + counted(filled - skipped.size(), "channel") + " of " + section +
                     (csvFile.empty() ? "" : " to " + csvFile);
    if (!skipped.empty())
        result.message += "; " + counted(skipped.size(), "slot") + " skipped:" + listed(skipped);
    result.message += ".";
    // Unlike a failed import, a successful export still keeps the skipped slots in reasons.
    result.reasons = std::move(skipped);
    return result;
}

TransferResult ChannelTransfer::importBank(SettingsFile& settings, int bank, const std::string& csvFile,
                                           const std::string& database) const {
    const std::string section = bankSection(bank);
    const std::string nothing = "Nothing was imported into " + section + ": ";
    SqliteFile file;
    TableTags tags;
    std::string error;
    if (!openTable(file, database, error) || !loadTags(file, tags, error))
        return failed(nothing + error + ".");
    file.close();
    std::string text;
    if (!readTextFile(csvFile, text, error))
        return failed(nothing + error + ".");
    // The database's file name is what the skip messages name as the table.
    BankCsv::Slots read = BankCsv::read(text, tags, fileName(database), kMaxRecords);
    if (!read.error.empty())
        return failed(nothing + csvFile + ": " + read.error + ".");
    const std::string skips = counted(read.skipped.size(), "row") + " skipped:" + listed(read.skipped);
    // Zero imports is a failure either way, so the bank stays as it was: with no rows the file is
    // empty below its header, and otherwise every row was skipped.
    if (read.imported == 0) {
        if (read.skipped.empty())
            return failed(nothing + csvFile + " holds no rows below its header.");
        TransferResult refused =
            failed(nothing + "no row of " + csvFile + " could be used, so the bank stays as it was; " + skips + ".");
        refused.reasons = std::move(read.skipped);
        return refused;
    }
    // Every slot is saved from read.slots, so a slot the file does not fill is saved as read left
    // it.
    if (!BankSection::save(settings, section, {read.slots.begin(), read.slots.end()}))
        return failed(nothing + settings.error());
    std::string message =
        "Imported " + counted(static_cast<std::size_t>(read.imported), "channel") + " into " + section;
    if (!read.skipped.empty())
        message += "; " + skips;
    return {true, message + ".", {}, std::move(read.skipped)};
}

} // namespace qlm
