#pragma once

#include "memory/BankSection.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class TableTags;

// A bank as CHIRP's generic CSV file: one row per filled slot, Location = the slot, Frequency = the tag
// in MHz with six decimals, Name = the ID of the tag's record, Mode = AM, every other column CHIRP's
// neutral value. Reading finds its columns by their header names, as CHIRP does, so files with the older
// and the newer column sets read alike.
class BankCsv {
public:
    // CHIRP's current column set, in its order.
    static constexpr std::array<std::string_view, 21> kColumns = {
        "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
        "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
        "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

    // The filled slots as CSV. A slot whose text is no frequency cannot be written; skipped says which,
    // "slot 5: "abc" is no frequency in MHz".
    static std::string write(const BankSlots& slots, const TableTags& table,
                             std::vector<std::string>& skipped);

    // What a CSV text puts into a bank. When the text itself is refused (not CSV, no header, the header
    // lacks Location or Frequency) error says why. Otherwise slots holds the tags of the table's records
    // that the rows name, imported counts them, and skipped has one entry per row passed over
    // ("line 7: 27.999 MHz is in no record of QLM4.mdb").
    struct Slots {
        std::string error;
        BankSlots slots;
        int imported = 0;
        std::vector<std::string> skipped;
    };
    // A text of more than maxRows rows is refused, read no further than that.
    static Slots read(std::string_view text, const TableTags& table, const std::string& tableName,
                      std::size_t maxRows = std::numeric_limits<std::size_t>::max() - 1);
};

} // namespace qlm
