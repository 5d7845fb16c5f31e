#include "core/BankList.h"

#include <algorithm>

namespace qlm {

void BankList::insert(int index, std::string text) {
    // The index is clamped, so a negative index inserts at the front and one past the end appends.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, count()));
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
    // The selection follows its entry: inserting at or before it moves it down one place. No
    // selection (-1) stays none.
    if (selected_ >= static_cast<int>(at))
        ++selected_;
    revision_.bump();
}

void BankList::remove(int index) {
    if (index < 0 || index >= count())
        return;
    entries_.erase(entries_.begin() + index);
    // Removing the selected entry clears the selection rather than passing it to a neighbour.
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    revision_.bump();
}

void BankList::select(int index) {
    if (index < 0 || index >= count())
        return;
    selected_ = index;
    editText_.set(entries_[static_cast<std::size_t>(index)]);
    revision_.bump();
    if (onSelect_)
        onSelect_();
}

} // namespace qlm
