#pragma once

#include "core/Control.h"

#include <QLineEdit>

#include <functional>
#include <string>

namespace qlm::ui {

class Session;

// A text box mirroring one text of the front panel. What the operator types goes to the front panel
// keystroke by keystroke; Enter runs the field's own action, if it has one.
class PanelField : public QLineEdit {
    Q_OBJECT
public:
    PanelField(QWidget* parent, Session& session, TextField& text);

    void onEnter(std::function<void()> action);
    // Show the end of a text too long for the box (a database path ends in its file name).
    void showEnd() { showEnd_ = true; }
    // Shows the front panel's text, only when it differs, so typing and idle ticks are left alone.
    void sync();

private:
    Session& session_;
    TextField& text_;
    std::function<void()> enter_;
    // The front panel's text as last shown or typed: an unchanged field costs one comparison, no copy.
    std::string shown_;
    bool showEnd_ = false;
};

} // namespace qlm::ui
