#pragma once

#include "freqdb/FreqBoxes.h"
#include "freqdb/FreqRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qlm {

class Prompter;
class SqliteFile;

// Writes what the boxes hold through to the file at once and, once the file took it, into the records.
// Whatever cannot be stored is told to the operator in one message; the records keep what the file holds.
class RecordWriter {
public:
    RecordWriter(Prompter& prompter, SqliteFile& file, FreqRecords& records, const std::string& path);

    // Stores the fields of the boxes that differ from the record. False when the file refused the store.
    bool storeEdit(FreqRecords::const_iterator it, const FreqBoxes& boxes);
    // Appends a record holding the boxes; blank boxes store nothing. False when the file refused it.
    bool storeNew(const FreqBoxes& boxes);
    // Deletes the record and returns the one that followed it, or none when the file refused.
    std::optional<FreqRecords::const_iterator> remove(FreqRecords::const_iterator it);

private:
    struct Code {
        bool valid = true;
        std::optional<std::int16_t> value; // none stores NULL
    };

    Code codeToStore(const std::string& text, const std::string& kept);
    FreqRecord reread(std::int64_t rowid, FreqRecord written);
    void report(const std::string& text);
    void reportRefused(const std::string& what);

    Prompter& prompter_;
    SqliteFile& file_;
    FreqRecords& records_;
    const std::string& path_;
};

} // namespace qlm
