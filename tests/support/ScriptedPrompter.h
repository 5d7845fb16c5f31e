#pragma once

#include "core/Prompter.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qlm::test {

// Answers message boxes and file dialogs from a script and records what it was asked.
// With an empty script a box is answered Ok and a file dialog is cancelled.
class ScriptedPrompter final : public Prompter {
public:
    struct Shown {
        std::string text;
        Buttons buttons;
        std::string title;
        std::string details; // what a window keeps behind "Show Details..."
    };

    Answer message(std::string_view text, Buttons buttons, std::string_view title) override;
    void messageWithDetails(std::string_view text, std::string_view details) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    void beep() override { ++beeps; }

    // Called as each box opens, to look at the window behind it.
    std::function<void(const std::string&)> onMessage;
    std::deque<Answer> answers;                   // for message boxes, in order
    std::deque<std::optional<std::string>> files; // for file dialogs; nullopt cancels
    std::vector<Shown> shown;                     // every box shown, in order
    std::vector<FileDialogRequest> dialogs;       // every file dialog opened
    int beeps = 0;
    int unscriptedDialogs = 0;

    std::vector<std::string> texts() const; // the texts of the boxes shown
    void forget() {
        shown.clear();
        dialogs.clear();
        beeps = 0;
    }
};

} // namespace qlm::test
