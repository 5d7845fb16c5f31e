#pragma once

#include "freqdb/FreqRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qlm {

// The records of the open table in rowid order, with indexes from a tag and from a code to the records
// holding it, so a find takes the same time however large the table grows.
// Iterators stay valid until their own record is erased.
class FreqRecords {
    using Map = std::map<std::int64_t, FreqRecord>;

public:
    using const_iterator = Map::const_iterator;

    const_iterator begin() const { return records_.begin(); }
    const_iterator end() const { return records_.end(); }
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    void clear();

    // Inserts the record, or replaces the one with the same rowid in place (its iterators stay valid).
    const_iterator put(std::int64_t rowid, FreqRecord record);
    // Returns the record that followed it.
    const_iterator erase(const_iterator it);

    const_iterator find(std::int64_t rowid) const { return records_.find(rowid); }
    // The earliest record holding the tag or the code, or end().
    const_iterator firstByTag(std::string_view tag) const;
    const_iterator firstByCode(std::int16_t code) const;

private:
    struct ByRowid {
        bool operator()(const_iterator a, const_iterator b) const { return a->first < b->first; }
    };
    using Holders = std::set<const_iterator, ByRowid>;
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void index(const_iterator it);
    void unindex(const_iterator it);

    Map records_;
    std::unordered_map<std::string, Holders, TagHash, std::equal_to<>> byTag_;
    std::unordered_map<std::int16_t, Holders> byCode_;
};

} // namespace qlm
