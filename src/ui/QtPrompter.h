#pragma once

#include "core/Prompter.h"

#include <functional>

class QWidget;

namespace qlm::ui {

// Message boxes, the file-open dialog and the beep, on Qt.
class QtPrompter final : public Prompter {
public:
    Answer message(std::string_view text, Buttons buttons, std::string_view title) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    void beep() override;

    // The window behind the boxes; before a box opens, beforeShow lets it show the state behind the box.
    void setParent(QWidget* parent) { parent_ = parent; }
    void setBeforeShow(std::function<void()> refresh) { beforeShow_ = std::move(refresh); }
    // Where the file dialog opens when no database is named yet: the user's data folder with the template.
    void setDefaultFolder(std::string folder) { defaultFolder_ = std::move(folder); }

private:
    QWidget* parent_ = nullptr;
    std::function<void()> beforeShow_;
    std::string defaultFolder_;
};

} // namespace qlm::ui
