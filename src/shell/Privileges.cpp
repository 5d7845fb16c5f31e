#include "shell/Privileges.h"

#include "port/Links.h"

#include <unistd.h>

namespace qlm {

namespace {

// The modes that never touch the board: a new mode that does keeps the port capability by default.
bool opensNoBoardLink(CommandLine::Action action) {
    using Action = CommandLine::Action;
    switch (action) {
    case Action::ShowHelp:
    case Action::ShowVersion:
    case Action::ShowTemplate:
    case Action::Channels:
    case Action::Refuse:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string shedPrivileges(CommandLine::Action action, bool& refused) {
    std::string said;
    const bool noLink = opensNoBoardLink(action);
    // Once, where a desktop program would be started with sudo; the command-line modes keep their output.
    if (!noLink && ::geteuid() == 0)
        said += "qlm: running as root, which QLM should not: give the program the port capability instead "
                "(setcap cap_sys_rawio+ep, see the README's \"Using a real board\")\n";
    std::string error;
    const bool dropped = noLink ? dropAllCapabilities(error) : keepOnlyPortAccess(error);
    if (!dropped)
        said += "qlm: " + error + "\n";
    // A mode with the board link drops everything again once the link is open, or runs on the simulated
    // board; the others must not read a file with a capability held.
    refused = !dropped && noLink;
    return said;
}

} // namespace qlm
