#pragma once

#include <filesystem>
#include <string>

namespace qlm::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }
    // Writes text to a file in the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// The template database QLM4.mdb made by the build (path from QLM_TEMPLATE_DB, else the build folder).
std::filesystem::path templateDatabase();

} // namespace qlm::test
