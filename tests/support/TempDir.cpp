/*
 * Makes a uniquely named folder with mkdtemp and removes it recursively on destruction, ignoring
 * errors there; it also locates the template database.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace qlm::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qlm-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so afterwards pattern holds the name of the folder it
    // created.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights are added back to the folder first, so a test that made it read-only does not
    // stop remove_all.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& text) const {
    const auto p = file(name);
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

std::filesystem::path templateDatabase() {
    if (const char* env = std::getenv("QLM_TEMPLATE_DB"))
        return env;
    return std::filesystem::path(QLM_BUILD_DATA_DIR) / "QLM4.mdb";
}

} // namespace qlm::test
