#pragma once

#include <ostream>

namespace qlm {
class SettingsFile;
}

namespace qlm::remote {

// qlm --set-remote-password: reads the password from the terminal without echo, twice, or as one line
// of standard input when that is no terminal, and stores the login's key in the settings file. An empty
// password removes the login. Returns the exit status.
int setRemotePassword(SettingsFile& settings, int inputFd, std::ostream& err);

} // namespace qlm::remote
