#pragma once

#include "freqdb/FreqRecord.h"

#include <string>

namespace qlm {

// What the bound boxes show: the current record, or the edit typed over it.
struct FreqBoxes {
    std::string ascii;
    std::string freq;
    std::string chnl;
    bool lockOut = false;

    bool operator==(const FreqBoxes&) const = default;
    bool blank() const { return *this == FreqBoxes{}; }

    static FreqBoxes of(const FreqRecord& r) { return {r.ascii, r.freq, r.chnl, r.lockOut}; }
};

} // namespace qlm
