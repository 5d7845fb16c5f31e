#pragma once

#include <filesystem>

namespace qlm {

// Where QLM keeps the user's files, by the XDG base directory rules: an XDG variable counts only when it
// holds an absolute path, else the home folder's default is taken.
struct UserFolders {
    // $XDG_CONFIG_HOME/qlm, else ~/.config/qlm: the settings file.
    static std::filesystem::path config();
    // $XDG_DATA_HOME/qlm, else ~/.local/share/qlm: the template copy, the activity log.
    static std::filesystem::path data();
};

} // namespace qlm
