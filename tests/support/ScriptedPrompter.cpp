/*
 * Plays the test's part at message boxes and file dialogs: each call is recorded first, then
 * answered from the front of its queue, with Ok or a cancel once the queue is empty.
 */
#include "support/ScriptedPrompter.h"

#include <stdexcept>

namespace qlm::test {

Answer ScriptedPrompter::message(std::string_view text, Buttons buttons, std::string_view title) {
    // The box is recorded before onMessage runs and before it is answered, so every box counts,
    // including the unscripted ones.
    shown.push_back({std::string(text), buttons, std::string(title), {}});
    if (onMessage)
        onMessage(shown.back().text);
    if (answers.empty())
        return Answer::Ok;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedPrompter::messageWithDetails(std::string_view text, std::string_view details) {
    message(text, Buttons::Ok, kAppTitle);
    // message has just pushed this box, so shown.back() is the entry that receives the details.
    shown.back().details = details;
}

std::optional<std::string> ScriptedPrompter::openFile(const FileDialogRequest& request) {
    dialogs.push_back(request);
    if (files.empty()) {
        // A loop that insists on a file would otherwise spin for ever in a test that forgot one.
        if (++unscriptedDialogs > 20)
            throw std::runtime_error("file dialog asked again and again with no file scripted");
        return std::nullopt;
    }
    auto f = files.front();
    files.pop_front();
    return f;
}

std::vector<std::string> ScriptedPrompter::texts() const {
    std::vector<std::string> out;
    for (const auto& s : shown)
        out.push_back(s.text);
    return out;
}

} // namespace qlm::test
