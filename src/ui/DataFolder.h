#pragma once

#include <filesystem>
#include <vector>

namespace qlm::ui {

// The user's data folder, where the template database waits for the file dialog.
class DataFolder {
public:
    // $XDG_DATA_HOME/qlm, else ~/.local/share/qlm.
    static std::filesystem::path path();
    // The template's sources in order: the build's copy, then the installed one.
    static std::vector<std::filesystem::path> templateSources();
    // Copies the first source that exists to folder/QLM4.mdb, unless a file of that name is already
    // there: the user's edits are never overwritten. Returns false when nothing could be copied.
    static bool provideTemplate(const std::filesystem::path& folder,
                                const std::vector<std::filesystem::path>& sources);
};

} // namespace qlm::ui
