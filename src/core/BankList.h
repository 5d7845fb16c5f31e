#pragma once

#include "core/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace qlm {

// The bank list Combo1: a text field over a drop-down list of the loaded bank's slots.
// Every selection runs the selection handler, a re-selection of the selected entry included, so that
// recalling the slot already selected tunes it again, as an operator expects.
class BankList {
public:
    explicit BankList(Revision& revision, std::string editText)
        : revision_(revision), editText_(revision, std::move(editText)) {}

    const std::vector<std::string>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    int selected() const { return selected_; } // -1: no selection
    const std::string& selectedText() const { return entries_[static_cast<std::size_t>(selected_)]; }

    // The text field; writing it neither selects an entry nor runs the selection handler.
    const std::string& editText() const { return editText_.get(); }
    void setEditText(const std::string& text) { editText_.set(text); }

    void clear() {
        entries_.clear();
        selected_ = -1;
        revision_.bump();
    }
    void append(std::string text) {
        entries_.push_back(std::move(text));
        revision_.bump();
    }
    // Inserts before index; the entries from index on move one place down. An index past the end appends.
    void insert(int index, std::string text);
    // Removes the entry at index; the entries after it move one place up.
    void remove(int index);
    // Selects an existing entry, shows it in the text field and runs the selection handler.
    void select(int index);

    // One handler: a second registration throws.
    void onSelect(std::function<void()> handler) { setHandlerOnce(onSelect_, std::move(handler), "the bank list"); }

private:
    Revision& revision_;
    TextField editText_;
    std::vector<std::string> entries_;
    int selected_ = -1;
    std::function<void()> onSelect_;
};

} // namespace qlm
