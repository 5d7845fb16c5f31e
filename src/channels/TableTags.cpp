/*
 * Indexes a table's records by exact tag text and by the frequency the tag reads as.
 */
#include "channels/TableTags.h"

#include "channels/Megahertz.h"
#include "freqdb/FreqRecord.h"

namespace qlm {

void TableTags::add(const FreqRecord& record) {
    // try_emplace keeps the first entry for a key, so a later record never replaces it.
    idByTag_.try_emplace(record.freq, record.chnl);
    // A tag that reads as no frequency still maps to its ID but is never found by frequency.
    if (const auto hertz = Megahertz::hertz(record.freq))
        tagByHertz_.try_emplace(*hertz, record.freq);
}

const std::string* TableTags::tagOf(std::int64_t hertz) const {
    const auto it = tagByHertz_.find(hertz);
    return it == tagByHertz_.end() ? nullptr : &it->second;
}

const std::string* TableTags::idOf(std::string_view tag) const {
    const auto it = idByTag_.find(std::string(tag));
    return it == idByTag_.end() ? nullptr : &it->second;
}

} // namespace qlm
