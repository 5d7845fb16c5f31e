#pragma once

#include "shell/CommandLine.h"

#include <iosfwd>

namespace qlm {

class SettingsFile;

// The command line's channel-list commands, run without a window.
class ChannelCommand {
public:
    // An export without a file writes the CSV to out; an import, or an export to a file, writes what it did
    // to out as one line. A failure writes one line to err and changes nothing. Returns the exit status:
    // 0 done, 1 failed.
    static int run(const ChannelJob& job, SettingsFile& settings, std::ostream& out, std::ostream& err);
};

} // namespace qlm
