/*
 * Picks where the template database comes from and copies it into the user's data folder. The
 * build check comes first, so a build's program uses that build's copy. Otherwise the path beside
 * the program and the configured install path are tried in that order.
 */
#include "runtime/DataFolder.h"

#include "core/UserFolders.h"

#include <system_error>

namespace qlm::ui {

namespace fs = std::filesystem;

fs::path DataFolder::path() { return UserFolders::data(); }

std::vector<fs::path> DataFolder::templateSources(const fs::path& program) {
    const fs::path folder = program.parent_path().lexically_normal();
    // A build folder is known by its CMake cache at the build's root, wherever the folder was moved.
    std::error_code ec;
    if (fs::is_regular_file(folder / QLM_PROGRAM_TO_BUILD_ROOT / "CMakeCache.txt", ec))
        return {(folder / QLM_PROGRAM_TO_BUILD_ROOT / "data" / "QLM4.mdb").lexically_normal()};
    std::vector<fs::path> sources{(folder / QLM_BIN_TO_DATA_DIR / "qlm" / "QLM4.mdb").lexically_normal()};
    const fs::path installed = fs::path(QLM_DATA_DIR) / "QLM4.mdb";
    // When both name the same file it is listed once.
    if (installed != sources.front())
        sources.push_back(installed);
    return sources;
}

std::vector<fs::path> DataFolder::templateSources() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // If /proc/self/exe cannot be read, the folder is empty and the paths become relative to the
    // working directory.
    return templateSources(ec ? fs::path() : program);
}

fs::path DataFolder::findTemplate(const std::vector<fs::path>& sources) {
    std::error_code ec;
    for (const auto& source : sources)
        if (fs::is_regular_file(source, ec))
            return source;
    return {};
}

bool DataFolder::provideTemplate(const fs::path& folder, const std::vector<fs::path>& sources) {
    std::error_code ec;
    const fs::path target = folder / "QLM4.mdb";
    // Anything already at the target, even a non-file, counts as provided.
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
