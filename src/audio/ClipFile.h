#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct sf_private_tag;

namespace qlm::audio {

// One clip being written: mono 16-bit FLAC through libsndfile. A failed write leaves the file closed
// cleanly with what was written before it, and error() says why.
class ClipFile {
public:
    static constexpr const char* kExtension = ".flac";

    ClipFile() = default;
    ~ClipFile();
    ClipFile(const ClipFile&) = delete;
    ClipFile& operator=(const ClipFile&) = delete;

    // Takes over an open, empty file.
    bool open(int fd, int rate, std::string& error);
    bool write(const std::int16_t* samples, std::size_t count);
    // Finishes the stream (the header learns its length). False when that write fails.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    bool fail(const char* doing);

    sf_private_tag* file_ = nullptr;
    std::string error_;
};

} // namespace qlm::audio
