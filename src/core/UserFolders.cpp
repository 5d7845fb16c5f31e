/*
 * Builds the user's config and data folders, each ending in qlm: an absolute XDG variable when
 * set, else a default path under the home folder.
 */
#include "core/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace qlm {

namespace fs = std::filesystem;

namespace {

// HOME when it is set and non-empty, else the password entry of the real user id, else ".".
fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return ".";
}

fs::path baseFolder(const char* variable, const fs::path& underHome) {
    const char* xdg = std::getenv(variable);
    // A relative or empty XDG value is ignored.
    return xdg && *xdg && fs::path(xdg).is_absolute() ? fs::path(xdg) : homeFolder() / underHome;
}

} // namespace

fs::path UserFolders::config() { return baseFolder("XDG_CONFIG_HOME", ".config") / "qlm"; }

fs::path UserFolders::data() { return baseFolder("XDG_DATA_HOME", fs::path(".local") / "share") / "qlm"; }

} // namespace qlm
