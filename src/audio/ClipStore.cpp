/*
 * Keeps a folder of recorded clips and a running byte total for them. pathFor names a clip under a
 * per-day folder by its UTC start and tag, create makes that file, scan rebuilds the index from
 * disk, added records a finished clip, and keepWithin deletes the oldest. The index is a map keyed
 * by full path text, so under one root its order is day folder and then time stamp, which is
 * oldest first; total_ always equals the sum of the sizes in the map.
 */
#include "audio/ClipStore.h"

#include "audio/ClipFile.h"
#include "core/UserFolders.h"
#include "core/UtcTime.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <system_error>

namespace qlm::audio {

namespace fs = std::filesystem;

namespace {

// A file whose size cannot be read, such as one already gone, counts as 0 bytes rather than
// failing.
std::int64_t sizeOf(const fs::path& path) {
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(bytes);
}

// A tag as part of a file name: letters, digits, '.', '-' and '+' stay, anything else becomes '_'.
std::string nameSafe(std::string_view tag) {
    std::string safe;
    for (char c : tag) {
        const bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          c == '.' || c == '-' || c == '+';
        safe += keep ? c : '_';
    }
    // An empty tag yields "untagged", so the name never ends in a bare underscore; "a b/c" becomes
    // "a_b_c".
    return safe.empty() ? "untagged" : safe;
}

} // namespace

ClipStore::ClipStore(fs::path root) : root_(std::move(root)) {}

fs::path ClipStore::defaultRoot() { return UserFolders::data() / "clips"; }

fs::path ClipStore::pathFor(std::int64_t startMs, std::string_view tag) const {
    const auto [parts, millis] = utcTime(startMs);
    char day[32];
    char time[48];
    // struct tm counts years from 1900 and months from 0, hence the additions; every field is
    // zero-padded so that names sort as their times do.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    std::snprintf(time, sizeof time, "%sT%02d-%02d-%02d.%03dZ_", day, parts.tm_hour, parts.tm_min,
                  parts.tm_sec, millis);
    return root_ / day / (time + nameSafe(tag) + ClipFile::kExtension);
}

int ClipStore::create(const fs::path& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "the clips folder " + path.parent_path().string() + " cannot be made: " + ec.message();
        return -1;
    }
    // O_EXCL makes the call fail if the name already exists, and O_NOFOLLOW refuses a link as the
    // last component; on success error is left as it was.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        error = "the clip " + path.string() + " cannot be made: " + std::strerror(errno);
    return fd;
}

void ClipStore::scan() {
    clips_.clear();
    total_ = 0;
    std::error_code ec;
    for (fs::directory_iterator day(root_, ec), end; !ec && day != end; day.increment(ec)) {
        if (!day->is_directory(ec) || day->is_symlink(ec))
            continue;
        for (fs::directory_iterator clip(day->path(), ec), last; !ec && clip != last; clip.increment(ec)) {
            if (clip->is_regular_file(ec) && !clip->is_symlink(ec) &&
                clip->path().extension() == ClipFile::kExtension)
                added(clip->path());
        }
        ec.clear();
    }
}

void ClipStore::added(const fs::path& path) {
    const std::int64_t bytes = sizeOf(path);
    auto [it, fresh] = clips_.emplace(path.string(), bytes);
    if (!fresh) {
        total_ -= it->second;
        it->second = bytes;
    }
    total_ += bytes;
}

std::vector<fs::path> ClipStore::keepWithin(std::int64_t maxBytes) {
    std::vector<fs::path> deleted;
    // Stopping at one clip always keeps the last key, the newest clip, even when that clip alone
    // is over maxBytes.
    while (total_ > maxBytes && clips_.size() > 1) {
        auto oldest = clips_.begin();
        std::error_code ec;
        fs::remove(oldest->first, ec);
        if (ec && fs::exists(oldest->first))
            break; // it will not go: keep the rest rather than loop
        total_ -= oldest->second;
        deleted.emplace_back(oldest->first);
        const fs::path day = fs::path(oldest->first).parent_path();
        clips_.erase(oldest);
        fs::remove(day, ec); // only when it is empty now
    }
    return deleted;
}

} // namespace qlm::audio
