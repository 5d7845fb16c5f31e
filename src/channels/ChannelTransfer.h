#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace qlm {

class SettingsFile;

// What an import or export did, in one paragraph for the operator.
struct TransferResult {
    bool ok = false;
    std::string message;
    std::string csv; // an export's text when no file was named
    // Every row refused or skipped, where the message names only the first of them.
    std::vector<std::string> reasons;
};

// Channel lists in and out of the program as CSV files: the frequency table of a database file, and the
// banks of the settings file in CHIRP's format. The one implementation behind the command line and the
// window. A refused import changes nothing: every row is checked before anything is written, the table
// takes its rows in one transaction and a bank's section is replaced in one write of the settings file.
class ChannelTransfer {
public:
    static constexpr std::size_t kEveryProblem = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t kProblemsListed = 10;
    // Files larger than this are refused before they are read.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    // About as many records as the window opens in a second (freqtable_bench's Open): a table import that
    // would leave more in the table is refused before anything is written, and so is a bank file of more
    // rows. The parser stops there, so an import never holds more than this many rows.
    static constexpr std::size_t kMaxRecords = 200'000;

    // problemsListed: how many rejected or skipped rows a message names, one a line; the rest are counted.
    explicit ChannelTransfer(std::size_t problemsListed = kProblemsListed)
        : problemsListed_(problemsListed) {}

    // An empty csvFile leaves the text in the result.
    TransferResult exportTable(const std::string& database, const std::string& csvFile) const;
    // Replaces the table's records with the file's rows, or adds them at the end when append is set.
    // beforeWrite runs once every row has passed, just before the table is written.
    TransferResult importTable(const std::string& csvFile, const std::string& database, bool append,
                               const std::function<void()>& beforeWrite = {}) const;

    // bank: 1 to 9, the section "BANK <bank>". The database gives the IDs written as names on export and
    // the tags that an import's frequencies must match.
    TransferResult exportBank(SettingsFile& settings, int bank, const std::string& database,
                              const std::string& csvFile) const;
    // The bank becomes what the file lists: its slots hold the matching tags, the other slots are empty.
    TransferResult importBank(SettingsFile& settings, int bank, const std::string& csvFile,
                              const std::string& database) const;

    static std::string bankSection(int bank) { return "BANK " + std::to_string(bank); }

private:
    std::string listed(const std::vector<std::string>& problems) const;

    std::size_t problemsListed_;
};

} // namespace qlm
