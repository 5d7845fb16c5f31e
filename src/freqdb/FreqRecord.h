#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qlm {

// One record of the frequency table as the file holds it, in the form the boxes show it.
struct FreqRecord {
    std::string ascii;                // the ASCII field as text: "" for NULL, digits for an integer
    std::optional<std::int16_t> code; // its whole-number value, none when it has no such value
    std::string freq;                 // the frequency tag, compared as exact text
    std::string chnl;                 // the CHANNEL ID field
    bool lockOut = false;
};

// The values written for a new record, or for the fields of an edit that changed.
struct FieldValues {
    std::optional<std::int16_t> code; // none stores NULL
    std::string freq;
    std::string chnl;
    bool lockOut = false;
};

struct FieldChanges {
    bool setCode = false;
    std::optional<std::int16_t> code; // with setCode: none stores NULL
    std::optional<std::string> freq;
    std::optional<std::string> chnl;
    std::optional<bool> lockOut;

    bool empty() const { return !setCode && !freq && !chnl && !lockOut; }
};

} // namespace qlm
