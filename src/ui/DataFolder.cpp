/*
 * Finds the user's data folder in the XDG manner and seeds it with the template database from the
 * first source that exists.
 */
#include "ui/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace qlm::ui {

namespace fs = std::filesystem;

fs::path DataFolder::path() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is used only when it is set, non-empty and absolute. Otherwise the folder is
    // under HOME, and under the current directory when HOME is unset or empty.
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "qlm";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "qlm";
}

std::vector<fs::path> DataFolder::templateSources() {
    return {fs::path(QLM_BUILD_DATA_DIR) / "QLM4.mdb", fs::path(QLM_DATA_DIR) / "QLM4.mdb"};
}

// The error_code overloads keep failures from throwing: a source that is missing or fails to copy
// is skipped, and the next one is tried.
bool DataFolder::provideTemplate(const fs::path& folder, const std::vector<fs::path>& sources) {
    std::error_code ec;
    const fs::path target = folder / "QLM4.mdb";
    if (fs::exists(target, ec))
        return true;
    for (const auto& source : sources) {
        if (!fs::is_regular_file(source, ec))
            continue;
        fs::create_directories(folder, ec);
        if (fs::copy_file(source, target, ec))
            return true;
    }
    return false;
}

} // namespace qlm::ui
