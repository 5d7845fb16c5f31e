/*
 * Splits a line in order: trims blanks, drops comments, takes an optional '+' and an optional
 * separator character, then the command, then the blank-separated arguments. Example: "+\set_freq
 * 27405000" gives extended, long form, command "set_freq" and args ["27405000"].
 */
#include "remote/RigLine.h"

namespace qlm::remote {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool isPunct(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x21 && u <= 0x2f) || (u >= 0x3a && u <= 0x40) || (u >= 0x5b && u <= 0x60) ||
           (u >= 0x7b && u <= 0x7e);
}

// Characters that start a command or a comment rather than choose a separator.
bool startsCommand(char c) { return c == '\\' || c == '_' || c == '#' || c == '(' || c == ')'; }

// Skips leading blanks and takes up to the next blank. When only blanks are left the token is
// empty, which ends the argument loop.
std::string_view nextToken(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && isBlank(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !isBlank(rest[end]))
        ++end;
    const std::string_view token = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return token;
}

} // namespace

LineKind parseRigLine(std::string_view text, RigLine& line) {
    // Reset first, since the caller reuses one RigLine for every line.
    line = RigLine{};
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty() || text.front() == '#')
        return LineKind::Nothing;

    if (text.front() == '+') {
        line.extended = true;
        text.remove_prefix(1);
    }
    // startsCommand keeps its characters from being taken as a separator: ";f" separates with ';',
    // "\f" does not.
    if (!text.empty() && isPunct(text.front()) && !startsCommand(text.front())) {
        line.extended = true;
        line.separator = text.front();
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '\\') {
        text.remove_prefix(1);
        line.longForm = true;
        line.command = std::string(nextToken(text));
    } else if (!text.empty() && (text.size() == 1 || isBlank(text[1]))) {
        line.command = std::string(1, text.front());
        text.remove_prefix(1);
    } else {
        // Several characters without a backslash name no command.
        line.command = std::string(nextToken(text));
    }
    for (auto token = nextToken(text); !token.empty(); token = nextToken(text))
        line.args.emplace_back(token);
    return LineKind::Request;
}

} // namespace qlm::remote
