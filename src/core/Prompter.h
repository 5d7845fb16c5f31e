#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qlm {

inline constexpr std::string_view kAppTitle = "QLM";

enum class Buttons { Ok, OkCancel, RetryCancel };
enum class Answer { Ok, Cancel, Retry };

struct FileDialogRequest {
    std::string filter;           // "Access Database File (*.mdb)|*.mdb"
    std::string defaultExtension; // "mdb", added to a name typed without one
    std::string currentFile;      // the dialog's file name before it opens
};

// The operator's side of every conversation: message boxes, the file-open dialog and the beep.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer message(std::string_view text, Buttons buttons = Buttons::Ok,
                           std::string_view title = kAppTitle) = 0;
    // A message with more to it than a box should hold, such as every row an import refused: a window
    // keeps the details behind "Show Details...". Without one, the message alone.
    virtual void messageWithDetails(std::string_view text, std::string_view details) {
        (void)details;
        message(text, Buttons::Ok, kAppTitle);
    }
    // The chosen file name, or nullopt when the operator cancels.
    virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
    virtual void beep() = 0;
};

} // namespace qlm
