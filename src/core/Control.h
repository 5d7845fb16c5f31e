#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace qlm {

// Counts every change of the front panel, so that a view can tell in one comparison whether it must
// refresh itself. Setting a control to the value it already holds is no change.
class Revision {
public:
    std::uint64_t value() const { return value_; }
    void bump() { ++value_; }

private:
    std::uint64_t value_ = 0;
};

// A control's state: a text, a caption, a number, a selected option.
template <typename T> class Field {
public:
    Field(Revision& revision, T initial) : revision_(&revision), value_(std::move(initial)) {}
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const T& get() const { return value_; }
    // Returns true when the value changed.
    template <typename U> bool set(U&& value) {
        if (value_ == value)
            return false;
        value_ = std::forward<U>(value);
        revision_->bump();
        return true;
    }

private:
    Revision* revision_;
    T value_;
};

using TextField = Field<std::string>;

// Registers a control's only handler; wiring a second is a programming error that must not pass unseen.
inline void setHandlerOnce(std::function<void()>& slot, std::function<void()> handler, const char* control) {
    if (slot)
        throw std::logic_error(std::string("a second handler for ") + control);
    slot = std::move(handler);
}

// A check box whose click handler runs whenever its state changes, whoever changes it, and never when it
// is set to the state it already has.
class CheckBox {
public:
    explicit CheckBox(Revision& revision) : state_(revision, false) {}
    bool checked() const { return state_.get(); }
    void set(bool checked) {
        if (state_.set(checked) && onClick_)
            onClick_();
    }
    // One handler per control: a second one would silently replace the first.
    void onClick(std::function<void()> handler) {
        setHandlerOnce(onClick_, std::move(handler), "a check box");
    }

private:
    Field<bool> state_;
    std::function<void()> onClick_;
};

} // namespace qlm
