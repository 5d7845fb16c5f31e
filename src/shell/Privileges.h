#pragma once

#include "shell/CommandLine.h"

#include <string>

namespace qlm {

// What main() does first, in every mode: the capabilities go before anything reads a file. A mode that
// may open the board link keeps CAP_SYS_RAWIO alone until the link is open (openBoardLink then drops
// it); every other mode (help, version, the channel lists on the command line...) keeps nothing.
// Returns what to say on standard error, empty for nothing: that QLM runs as root and should not (in the
// modes with a board link), and a drop the kernel refused. refused is set when the mode must not go on.
std::string shedPrivileges(CommandLine::Action action, bool& refused);

} // namespace qlm
