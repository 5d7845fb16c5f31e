#pragma once

#include "core/Control.h"

#include <QPushButton>

#include <functional>

namespace qlm::ui {

class Session;

// A command button whose click is reported as an action on the controller. Its caption is fixed or
// follows a caption of the front panel; the ampersand marks the access key (Alt and the letter).
class PanelButton : public QPushButton {
    Q_OBJECT
public:
    PanelButton(QWidget* parent, Session& session, const char* name, const QString& caption,
                std::function<void()> action);
    PanelButton(QWidget* parent, Session& session, const char* name, const TextField& caption,
                std::function<void()> action);

    void sync();

private:
    void showCaption(const QString& caption);

    const TextField* caption_ = nullptr;
};

} // namespace qlm::ui
