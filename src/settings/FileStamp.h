#pragma once

#include <cstdint>

#include <sys/stat.h>

namespace qlm {

// Tells one version of a file from another without reading it. Editors that save in place keep the inode
// but move the mtime; editors that save by renaming change the inode. Nanoseconds catch two saves within
// the same second.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    static FileStamp of(const struct stat& st) {
        return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
    }
    bool operator==(const FileStamp&) const = default;
};

} // namespace qlm
