#pragma once

#include "core/Prompter.h"

#include <iosfwd>
#include <string>

namespace qlm {

// The program without a window: no one to ask. Every message goes to standard error as one line
// beginning "qlm: " (the journal keeps it), and every question gets a fixed answer:
// - the board not found (Retry or Cancel): Retry; told once, and again when the board answers;
// - before the program runs (the welcome, the offer to quit when no database opens): OK;
// - once it runs: Cancel, so nothing is deleted or cleared without an operator;
// - the file dialog: the template, once, when no database is named; else none, and the program gives up.
class HeadlessPrompter final : public Prompter {
public:
    // templateFile: the template in the user's data folder, or empty when there is none.
    HeadlessPrompter(std::ostream& log, std::string templateFile);

    Answer message(std::string_view text, Buttons buttons, std::string_view title) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    void beep() override {}

    // The load sequence and the first tick are through: questions are answered Cancel from now on.
    void running() { running_ = true; }
    // Whether the board went missing since the last call; the caller waits a second before the next tick.
    bool takeBoardMissing();
    // A tick polled the board and found it: said once after it was missing.
    void boardAnswered();
    // No database could be opened and there is no file dialog to offer another: the program ends with
    // exit status 1.
    bool gaveUp() const { return gaveUp_; }

    // Text on one line: each run of line breaks becomes one blank.
    static std::string oneLine(std::string_view text);

private:
    void say(std::string_view text);

    std::ostream& log_;
    std::string template_;
    bool running_ = false;
    bool templateOffered_ = false;
    bool gaveUp_ = false;
    bool boardMissing_ = false;  // since the last takeBoardMissing()
    bool boardReported_ = false; // told, and not yet told back
};

} // namespace qlm
