#include "freqdb/FreqRecords.h"

namespace qlm {

void FreqRecords::clear() {
    byTag_.clear();
    byCode_.clear();
    records_.clear();
}

FreqRecords::const_iterator FreqRecords::put(std::int64_t rowid, FreqRecord record) {
    auto it = records_.find(rowid);
    if (it == records_.end()) {
        // New records come with the highest rowid, so the hint makes loading a whole table linear.
        it = records_.emplace_hint(records_.end(), rowid, std::move(record));
    } else {
        unindex(it);
        it->second = std::move(record);
    }
    index(it);
    return it;
}

FreqRecords::const_iterator FreqRecords::erase(const_iterator it) {
    unindex(it);
    return records_.erase(it);
}

FreqRecords::const_iterator FreqRecords::firstByTag(std::string_view tag) const {
    const auto found = byTag_.find(tag);
    return found == byTag_.end() ? end() : *found->second.begin();
}

FreqRecords::const_iterator FreqRecords::firstByCode(std::int16_t code) const {
    const auto found = byCode_.find(code);
    return found == byCode_.end() ? end() : *found->second.begin();
}

void FreqRecords::index(const_iterator it) {
    byTag_[it->second.freq].insert(it);
    if (it->second.code)
        byCode_[*it->second.code].insert(it);
}

void FreqRecords::unindex(const_iterator it) {
    // An empty holder set is dropped so a find never has to look past one.
    if (const auto tag = byTag_.find(it->second.freq); tag != byTag_.end()) {
        tag->second.erase(it);
        if (tag->second.empty())
            byTag_.erase(tag);
    }
    if (!it->second.code)
        return;
    if (const auto code = byCode_.find(*it->second.code); code != byCode_.end()) {
        code->second.erase(it);
        if (code->second.empty())
            byCode_.erase(code);
    }
}

} // namespace qlm
