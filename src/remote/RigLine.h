#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qlm::remote {

// One request line of the network rig-control protocol, taken apart.
//
// A line holds one command: a one-character short form ("f", "F 27405000") or a long form after a
// backslash ("\get_freq", "\set_freq 27405000"), then its arguments separated by blanks or tabs.
// A leading '+' asks for the extended response (labelled values, then "RPRT 0"); another punctuation
// character in that place asks for it too and separates the answer's parts instead of the newline.
struct RigLine {
    bool extended = false;
    char separator = '\n';
    bool longForm = false;
    std::string command; // the character or the long name without its backslash; empty when none was given
    std::vector<std::string> args;
};

enum class LineKind {
    Request, // a command to answer
    Nothing, // a blank line or a comment: no answer
};

// Parses one line without its newline; a trailing carriage return is ignored.
LineKind parseRigLine(std::string_view text, RigLine& line);

} // namespace qlm::remote
