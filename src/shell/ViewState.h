#pragma once

namespace qlm {

// The four views of the main window, chosen from the WINDOW menu: the check marks, which right-hand panel
// shows, and the window's outer size in twips. Every start begins in the normal view with Keypad checked.
class ViewState {
public:
    struct Size {
        int width;
        int height;
        bool operator==(const Size&) const = default;
    };
    static constexpr Size kNormal{10080, 4755};
    static constexpr Size kSplit{10080, 5775};
    static constexpr Size kMinimum{6960, 4155};

    // Each command returns whether it set the window's size; one that does not leaves the operator's own
    // sizing alone.
    bool Minimum();
    bool Keypad();
    bool DataBaseControl();
    bool RxTxSplit();

    bool minimumChecked() const { return minimum_; }
    bool keypadChecked() const { return keypad_; }
    bool dataBaseChecked() const { return dataBase_; }
    bool splitChecked() const { return split_; }
    // The outer size the last command set: height first, then width, as the window applies it.
    Size size() const { return size_; }

private:
    bool leaveMinimum();

    bool minimum_ = false;
    bool keypad_ = true;
    bool dataBase_ = false;
    bool split_ = false;
    Size size_ = kNormal;
};

} // namespace qlm
