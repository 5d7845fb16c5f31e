/*
 * A line edit bound both ways to one front-panel text: typing is written through the session
 * keystroke by keystroke, Enter runs the optional action, and sync brings the panel's text back
 * in.
 */
#include "ui/PanelField.h"

#include "runtime/Session.h"

#include <QSignalBlocker>

namespace qlm::ui {

PanelField::PanelField(QWidget* parent, Session& session, TextField& text)
    : QLineEdit(parent), session_(session), text_(text) {
    shown_ = text_.get();
    setText(QString::fromStdString(shown_));
    setCursorPosition(0);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // shown_ follows each keystroke, so the next sync finds the panel text equal and leaves
        // the cursor where the operator put it.
        shown_ = typed.toStdString();
        session_.act([&] { text_.set(shown_); });
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (enter_)
            session_.act(enter_);
    });
}

void PanelField::onEnter(std::function<void()> action) { enter_ = std::move(action); }

void PanelField::sync() {
    if (text_.get() == shown_)
        return;
    shown_ = text_.get();
    const QString shown = QString::fromStdString(shown_);
    if (shown == text())
        return;
    const QSignalBlocker block(this);
    setText(shown);
    // The cursor goes to the end when showEnd was asked for, or else to the start.
    setCursorPosition(showEnd_ ? static_cast<int>(shown.size()) : 0);
}

} // namespace qlm::ui
