/*
 * Builds a message's reason text. It lists at most shown reasons and counts the rest.
 */
#include "channels/ReasonList.h"

#include <algorithm>

namespace qlm {

std::string reasonList(const std::vector<std::string>& reasons, std::size_t shown) {
    std::string text;
    shown = std::min(shown, reasons.size());
    for (std::size_t i = 0; i < shown; ++i) {
        std::string line = reasons[i];
        // Flattening line breaks keeps each reason on exactly one line of the message.
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        text += "\n" + line;
    }
    if (shown < reasons.size())
        text += "\nand " + std::to_string(reasons.size() - shown) + " more";
    return text;
}

} // namespace qlm
