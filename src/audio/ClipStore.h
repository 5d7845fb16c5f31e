#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qlm::audio {

// The clips folder: one folder per UTC day (YYYY-MM-DD), a clip named by its hit's UTC start and
// frequency tag ("2026-12-14T03-12-05.250Z_27.065.flac"), so that names sort oldest first. It knows the
// clips it holds and their sizes, and deletes the oldest when they pass a cap.
class ClipStore {
public:
    explicit ClipStore(std::filesystem::path root);

    // $XDG_DATA_HOME/qlm/clips, else ~/.local/share/qlm/clips.
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path pathFor(std::int64_t startMs, std::string_view tag) const;

    // The one place a clip file is made: its day folder first, then the file itself, new (never an
    // existing file, nor through a link). Returns the open descriptor, or -1 with the reason in error.
    int create(const std::filesystem::path& path, std::string& error);

    // Learns the clips already in the folder.
    void scan();
    // A clip just finished.
    void added(const std::filesystem::path& path);
    std::int64_t totalBytes() const { return total_; }
    // Deletes the oldest clips until the rest fit in maxBytes; the newest clip always stays. Returns the
    // clips deleted.
    std::vector<std::filesystem::path> keepWithin(std::int64_t maxBytes);

private:
    std::filesystem::path root_;
    std::map<std::string, std::int64_t> clips_; // path -> bytes, oldest first
    std::int64_t total_ = 0;
};

} // namespace qlm::audio
