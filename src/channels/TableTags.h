#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qlm {

struct FreqRecord;

// The tags and IDs of a frequency table, looked up as a tune looks them up: the first record in table
// order wins.
class TableTags {
public:
    // Records are added in table order.
    void add(const FreqRecord& record);

    // The tag of the first record whose tag is this frequency ("27.405" for 27 405 000 Hz).
    const std::string* tagOf(std::int64_t hertz) const;
    // The ID of the first record whose tag is exactly this text.
    const std::string* idOf(std::string_view tag) const;

private:
    std::unordered_map<std::int64_t, std::string> tagByHertz_;
    std::unordered_map<std::string, std::string> idByTag_;
};

} // namespace qlm
