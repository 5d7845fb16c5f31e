/*
 * Answers the Prompter's calls with no one to ask, writing each message to the given stream as a
 * single "qlm: " line; flags remember whether the board report, the template offer and the give-up
 * notice were made, and whether running() has switched OK/Cancel questions to Cancel.
 */
#include "shell/HeadlessPrompter.h"

#include <ostream>

namespace qlm {

HeadlessPrompter::HeadlessPrompter(std::ostream& log, std::string templateFile)
    : log_(log), template_(std::move(templateFile)) {}

// Breaks are skipped, and the next other character adds one blank unless the line is empty or
// already ends in one: "A\r\n\nB" gives "A B", and a leading break adds nothing.
std::string HeadlessPrompter::oneLine(std::string_view text) {
    std::string line;
    bool breakSeen = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            breakSeen = true;
            continue;
        }
        if (breakSeen && !line.empty() && line.back() != ' ')
            line += ' ';
        breakSeen = false;
        line += c;
    }
    return line;
}

void HeadlessPrompter::say(std::string_view text) { log_ << "qlm: " << oneLine(text) << '\n' << std::flush; }

Answer HeadlessPrompter::message(std::string_view text, Buttons buttons, std::string_view) {
    switch (buttons) {
    case Buttons::Ok:
        say(text);
        return Answer::Ok;
    case Buttons::RetryCancel:
        // Every Retry/Cancel question gets Retry; only the first since boardAnswered() is logged.
        boardMissing_ = true;
        if (!boardReported_) {
            boardReported_ = true;
            say(std::string(text) + " Trying again every second.");
        }
        return Answer::Retry;
    case Buttons::OkCancel:
        break;
    }
    // Before running(), OK/Cancel questions get OK with nothing logged.
    if (running_) {
        say(std::string(text) + " Answered Cancel: no operator.");
        return Answer::Cancel;
    }
    return Answer::Ok;
}

std::optional<std::string> HeadlessPrompter::openFile(const FileDialogRequest& request) {
    // Offered at most once: a later request with no current file falls through to giving up.
    if (request.currentFile.empty() && !template_.empty() && !templateOffered_) {
        templateOffered_ = true;
        say("No frequency table is named in the settings file; using the template " + template_ + ".");
        return template_;
    }
    if (!gaveUp_)
        say("There is no file dialog without a window, so QLM ends. Name a valid frequency table as "
            "'MDB Filename' in [CONFIG] of the settings file, or choose one in QLM's window.");
    gaveUp_ = true;
    return std::nullopt;
}

bool HeadlessPrompter::takeBoardMissing() {
    const bool missing = boardMissing_;
    boardMissing_ = false;
    return missing;
}

void HeadlessPrompter::boardAnswered() {
    if (!boardReported_)
        return;
    boardReported_ = false;
    say("The board answers again.");
}

} // namespace qlm
