#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace qlm {

// The settings file QLM4.INI with the semantics of classic profile files: section and key names match
// regardless of letter case and of blanks around them; a missing file, section or key reads as the
// default; a key with an empty value reads empty; a read is cut to capacity - 1 characters; the first of
// duplicate keys wins; comments and unknown sections survive every write.
//
// Every write replaces the file atomically (a temporary file in the same folder, flushed, then renamed),
// so a crash or a full disk never leaves half a file. Reads see edits made by hand while the program runs.
class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path file);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // $XDG_CONFIG_HOME/qlm/QLM4.INI, else ~/.config/qlm/QLM4.INI.
    static std::filesystem::path defaultPath();
    const std::filesystem::path& path() const;

    std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue,
                            int capacity);
    // Creates the file, the section and the key as needed. Returns false when the file could not be
    // written; the previous file then stands whole. error() says why.
    bool WriteSetting(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteSettingsSection(std::string_view section);

    // Between beginBatch and commitBatch, writes and deletes collect in memory (reads see them) and
    // commitBatch replaces the file once with all of them.
    void beginBatch();
    bool commitBatch();

    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qlm
