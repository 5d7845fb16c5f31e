#pragma once

#include <filesystem>
#include <vector>

namespace qlm::ui {

// The user's data folder, where the template database waits for the file dialog.
class DataFolder {
public:
    // $XDG_DATA_HOME/qlm, else ~/.local/share/qlm.
    static std::filesystem::path path();
    // Where the template is looked for, for the program at program (its own path). A program in a build
    // folder, even one moved or copied elsewhere, takes that build's copy; any other, an installed one, looks
    // beside itself (bin/../share/qlm,
    // so a copy installed under another prefix or DESTDIR finds its own) and then where it was meant to be
    // installed. An installed program never looks into the build folder.
    static std::vector<std::filesystem::path> templateSources(const std::filesystem::path& program);
    // The same for the running program.
    static std::vector<std::filesystem::path> templateSources();
    // The first source that is a file, or an empty path.
    static std::filesystem::path findTemplate(const std::vector<std::filesystem::path>& sources);
    // Copies the first source that exists to folder/QLM4.mdb, unless a file of that name is already
    // there: the user's edits are never overwritten. Returns false when nothing could be copied.
    static bool provideTemplate(const std::filesystem::path& folder,
                                const std::vector<std::filesystem::path>& sources);
};

} // namespace qlm::ui
