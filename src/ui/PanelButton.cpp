/*
 * A push button that hands its action to the session on each click. A button made from a
 * front-panel text keeps a pointer to it, and sync re-reads that text and redraws the caption only
 * when it differs.
 */
#include "ui/PanelButton.h"

#include "runtime/Session.h"
#include "ui/Look.h"

namespace qlm::ui {

PanelButton::PanelButton(QWidget* parent, Session& session, const char* name, const QString& caption,
                         std::function<void()> action)
    : QPushButton(parent) {
    setObjectName(QString::fromLatin1(name));
    showCaption(caption);
    connect(this, &QPushButton::clicked, this,
            [&session, action = std::move(action)] { session.act(action); });
}

PanelButton::PanelButton(QWidget* parent, Session& session, const char* name, const TextField& caption,
                         std::function<void()> action)
    : PanelButton(parent, session, name, QString::fromStdString(caption.get()), std::move(action)) {
    // Set after the delegated constructor, so a button with a fixed caption keeps it null and its
    // sync returns at once.
    caption_ = &caption;
}

void PanelButton::sync() {
    if (!caption_)
        return;
    const QString caption = QString::fromStdString(caption_->get());
    if (caption != text())
        showCaption(caption);
}

void PanelButton::showCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(Look::spoken(caption));
}

} // namespace qlm::ui
