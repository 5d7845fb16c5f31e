#pragma once

#include "core/Prompter.h"

#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace qlm::ui {

// Message boxes, the file-open dialog and the beep, on Qt.
class QtPrompter final : public Prompter {
public:
    Answer message(std::string_view text, Buttons buttons, std::string_view title) override;
    void messageWithDetails(std::string_view text, std::string_view details) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    void beep() override;

    // The window behind the boxes; before a box opens, beforeShow lets it show the state behind the box.
    void setParent(QWidget* parent) { parent_ = parent; }
    void setBeforeShow(std::function<void()> refresh) { beforeShow_ = std::move(refresh); }
    // Where the file dialog opens when no database is named yet: the user's data folder with the template.
    void setDefaultFolder(std::string folder) { defaultFolder_ = std::move(folder); }
    // The program is ending: the open box or dialog closes as if cancelled, and no other opens; every
    // later question is answered Cancel.
    void stop();

private:
    int run(QDialog& dialog);
    Answer ask(std::string_view text, Buttons buttons, std::string_view title, std::string_view details);

    QPointer<QDialog> open_;
    bool stopped_ = false;
    QWidget* parent_ = nullptr;
    std::function<void()> beforeShow_;
    std::string defaultFolder_;
};

} // namespace qlm::ui
